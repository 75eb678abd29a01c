# Fuzz builds instrument every library for libFuzzer's coverage; only the
# targets in fuzz/ link libFuzzer's own main.
if(TELEQUILL_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "TELEQUILL_FUZZ needs clang for libFuzzer (CXX=clang++)")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
