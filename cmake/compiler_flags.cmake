# Warning, runtime and entry-point flags by compiler, for every target of ours (included after
# GoogleTest, whose warnings are not ours to fix). GCC and clang take the GNU spellings; MSVC
# and clang-cl (both MSVC here) take cl's, and would refuse or ignore the GNU ones.
if(MSVC)
  # /permissive- holds cl to the standard as GCC and clang hold it; /utf-8 reads the sources
  # (and writes the narrow literals) as UTF-8, as GCC does, not in the machine's code page.
  add_compile_options("$<$<COMPILE_LANGUAGE:CXX>:/W4;/permissive-;/utf-8>")
  if(FF_WERROR)
    add_compile_options("$<$<COMPILE_LANGUAGE:CXX>:/WX>")
  endif()
  # The resource script embeds the manifest (app/ForceFocus.rc, resource 1); link.exe makes
  # one of its own by default and would embed a second.
  add_link_options(/MANIFEST:NO)
else()
  add_compile_options("$<$<COMPILE_LANGUAGE:CXX>:-Wall;-Wextra>")
  if(FF_WERROR)
    add_compile_options("$<$<COMPILE_LANGUAGE:CXX>:-Werror>")
  endif()
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    # GCC calls the sized forms of operator delete (C++14) by default, clang 14 only when
    # asked: the page heap's replacements must see the same calls with either compiler.
    add_compile_options("$<$<COMPILE_LANGUAGE:CXX>:-fsized-deallocation>")
  endif()
endif()

if(MINGW)
  # The C/C++ runtimes and winpthreads linked statically: the executables then need no DLL
  # besides the system's, in Wine and on a real Windows alike. (MSVC's static runtime is
  # CMAKE_MSVC_RUNTIME_LIBRARY, set at the top.)
  add_link_options(-static -static-libgcc -static-libstdc++)
endif()

# ff_wide_entry(target): the program starts at wWinMain or wmain (wide command line). MinGW's
# linker must be told (-municode); MSVC's link.exe finds the wide entry point by itself.
function(ff_wide_entry target)
  if(MINGW)
    target_link_options(${target} PRIVATE -municode)
  endif()
endfunction()
