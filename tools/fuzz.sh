#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, ASan+UBSan) and runs each
# for a bounded time, FUZZ_SECONDS (30) apiece. Any finding fails the run;
# the input that caused it is kept in build-fuzz/findings/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${FUZZ_SECONDS:-30}"
dir=build-fuzz
targets=(ini_document_fuzz settings_file_fuzz packet_decoder_fuzz packet_builders_fuzz
         answer_decoder_fuzz ssdp_answer_fuzz http_response_fuzz device_description_fuzz
         send_arguments_fuzz search_machine_fuzz)

# The targets fuzz the core alone: Qt is hidden, so none can come to need it.
CC=clang-14 CXX=clang++-14 cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTELEQUILL_WERROR=ON -DTELEQUILL_FUZZ=ON -DTELEQUILL_SANITIZE=ON -DTELEQUILL_GUI=OFF \
  -DCMAKE_DISABLE_FIND_PACKAGE_Qt6=TRUE -DTELEQUILL_BUILD_TESTS=OFF -DTELEQUILL_BUILD_BENCH=OFF \
  >/dev/null
cmake --build "$dir" -j"$(nproc)" --target "${targets[@]}"

rm -rf "$dir/findings"
mkdir -p "$dir/findings"
for target in "${targets[@]}"; do
  corpus="$dir/corpus/$target"
  mkdir -p "$corpus"
  log="$dir/$target.log"
  echo "-- $target: ${seconds} s"
  # New inputs go to the first folder; the committed seeds are only read.
  if ! "$dir/fuzz/$target" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
      -artifact_prefix="$dir/findings/$target-" "$corpus" "fuzz/seeds/$target" >"$log" 2>&1; then
    tail -n 40 "$log"
    echo "$target: finding, see $log and $dir/findings/" >&2
    exit 1
  fi
  grep -E '^Done [0-9]+ runs' "$log" || tail -n 5 "$log"
done
