#include "Benchmarks.h"

void registerEditorBenchmarks() {}
