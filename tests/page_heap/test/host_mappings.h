// The number of host memory mappings of this process, when it runs under Wine on Linux:
// the lines of /proc/<pid>/maps. Each Windows reservation is one mapping there, split
// wherever protections differ, and the kernel refuses new ones past vm.max_map_count
// (65,530), which is what the page heap must stay under.
#pragma once

namespace tests::page_heap::test {

constexpr long kHostMappingLimit = 65530;

// -1 when there is no such table (not under Wine on Linux).
long HostMappingCount();

}  // namespace tests::page_heap::test
