#pragma once
// The number of heap allocations made through operator new so far in this test program, so
// a test can prove that a stretch of code allocates nothing.
long allocationCount();
