// The sanitized run of the mailbox tests: Qt WebEngine runs Chromium's
// browser side inside the test program, and Chromium deletes some of its own
// objects through a base whose size differs from the allocated type's (its
// WebContents teardown), which AddressSanitizer reports as a
// new-delete-type-mismatch in libQt6WebEngineCore. That check is off for this
// program only; every other check stays, and the environment's options still
// win over these defaults.
extern "C" const char* __asan_default_options() { return "new_delete_type_mismatch=0"; }
