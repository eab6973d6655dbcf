// The sanitized run of the composer tests: the body editor runs Chromium's
// browser side inside the test program, and Chromium deletes some of its own
// objects through a base of another size (its WebContents teardown), which
// AddressSanitizer reports as a new-delete-type-mismatch in
// libQt6WebEngineCore. That check alone is off for this program.
extern "C" const char* __asan_default_options() { return "new_delete_type_mismatch=0"; }
