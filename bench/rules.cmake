# Speed of the gameplay rules (release build: cmake --preset release -B build/<dir>).
tumble_add_benchmark(tumble_rules_bench
  SOURCES RulesBench.cpp
  LIBS tumble_rules
)
