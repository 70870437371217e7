// Opened by the connection tests: one exported function whose answer the tests know.
extern "C" __attribute__((visibility("default"))) int connection_test_answer() { return 42; }
