#pragma once

// Each benchmark file registers its rows; main runs them in this order.
void registerLoadBenchmarks();
void registerEditorBenchmarks();
void registerStartupBenchmarks();
void registerEventsBenchmarks();
