// The schema check of the message tests (tests/fiscal/dfe/EsquemaFixture.h), built into this folder's program
// too: it needs libxml2's headers, which only the test programs have, not the shared test-support library.
#include "fiscal/dfe/EsquemaFixture.cpp"
