// The storage tests' per-backend installations, shared with the document tests.
#include "../data/backend_fixture.cpp"
