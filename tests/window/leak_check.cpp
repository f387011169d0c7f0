// The GL driver the window tests run on (Mesa's llvmpipe behind EGL) keeps a few hundred bytes
// it never frees, allocated in the driver's own code where no stack can be traced, so the leak
// check cannot tell them from ours. It is off for this program only; the address checks of the
// sanitizer run stay on, and every other test program keeps the leak check.
extern "C" int __lsan_is_turned_off() { return 1; }
