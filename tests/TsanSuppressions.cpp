// Linked into the tests of a thread-sanitizer build. Qt comes from Debian
// without the sanitizer, and Qt Gui scales and converts large images on Qt
// Core's thread pool: the memory Qt hands between those threads and the
// painting thread is guarded by Qt's own locks, which the sanitizer cannot
// see, so it would report Qt's hand-overs as races. The calls Qt Core and Qt
// Gui make into the sanitizer's runtime (allocations, thread starts) are
// ignored. Our code, built with the sanitizer, is still checked: none of it
// runs on Qt's threads, and its threads are std::thread. Ignoring Qt also
// hides its locking, so what our threads hand to the interface thread goes
// through the event loop's own queue (ui/qt/CQtEventLoop), not through Qt's
// queued calls; hand-overs that libpulse's locks order are told to the
// sanitizer where they happen (common/HandOver.h).
extern "C" const char* __tsan_default_suppressions() {
    // libpulse likewise: its own locks and (for the tests' player) its own
    // threads guard what it hands between them.
    return "called_from_lib:libQt6Gui.so.6\n"
           "called_from_lib:libQt6Core.so.6\n"
           "called_from_lib:libpulse.so.0\n"
           "called_from_lib:libpulse-simple.so.0\n"
           "called_from_lib:libpulsecommon-16.1.so\n";
}
