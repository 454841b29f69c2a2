// The last-chance report: the "Application Error" box for a failure that no application
// object reports, because it escaped outside the message loop or there is none.
#pragma once

namespace ff {

// Shows the box for the failure now being handled (call it from a catch block): the
// failure's class, the module and offset it was raised at, and its message; an EAbort (or a
// class derived from it) shows nothing. Never throws.
void ShowLastChanceReport() noexcept;

}  // namespace ff
