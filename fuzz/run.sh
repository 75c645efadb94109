#!/usr/bin/env bash
# Builds the timer-parser and report-language fuzz targets with clang (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer) in
# build-fuzz and runs each one for a bounded time, a few at a time. Fails when a target finds a crash.
#   FUZZ_SECONDS   seconds per target (default 20)
#   FUZZ_PARALLEL  targets run at the same time (default 4)
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${FUZZ_SECONDS:-20}
parallel=${FUZZ_PARALLEL:-4}
out=build-fuzz

cmake -S fuzz -B "$out" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$out" --parallel "${FUZZ_JOBS:-6}"

# Seed inputs: a selector byte (model of the family, options) and a valid line of that model.
seed() {
    mkdir -p "$out/seeds/$1"
    printf "$3" >"$out/seeds/$1/$2"
}
seed alge s4 '\001 0042 K01 12:34:56.789\r'
seed alge s3 '\004 0042 ZZ  12:34:56.789\r'
seed alge comet '\003 xx8AL  12:34:56.789 0000\r'
seed alge tdc8000 '\000 0042 C0M 12:34:56.7890 00\r'
seed timy timy '\000*0042 C0  12:34:56.7890 00\r'
seed tdc4000 net '\000042C1 0000001:23.45 00\r'
seed tag cp520 '\000T  0042      1 12:34:56.789123\r'
seed tag tag650 '\004T R 0042   1 12:34:56.789   \r'
seed tag net '\005R 0001   42    12:34:56.789   \r'
seed cp540 tn '\000\nTN   42       1 12:34:56.78900\r'
seed cp540 rr '\001\nRR        42    12:34:56.78900\r'
seed racetime2 start '\040042  0001  0   123456789\r'
seed rtpro rei '\300000000042000009999001012345678970000000'"0 "
seed other tag502 '\00300001123456789\r'
# Report language: a definition line, then NUL-separated competitor texts (last name, team, class, custom 1).
seed reportlanguage basic "[RankTotal,L,4]+[Bib,L,5]+[FullName,L,20]+[Result1,R,7]+' '+[(Rank1),L,5]\\000O'Brien\\000A + B\\000[U,1]\\0007"
seed reportlanguage sums "[RankFinal++Custom1 -- '3',R,5]+['Hello World',C,9,2]\\000x\\000y\\000z\\00012"
seed reportlanguage errors "[Bib,X,5]+[Bib]+[Bib,R]+Time1S12+(Place1S12)+Speed11\\000'\\000]\\000,"

families=(alge timy tdc4000 tag cp540 racetime2 rtpro other reportlanguage)
failed=0
run_one() {
    local family=$1
    mkdir -p "$out/corpus/$family" "$out/seeds/$family"
    local max_len=160
    [ "$family" = reportlanguage ] && max_len=600
    if "$out/fuzz_$family" -max_total_time="$seconds" -max_len="$max_len" -print_final_stats=0 \
        -artifact_prefix="$out/crash-$family-" "$out/corpus/$family" "$out/seeds/$family" \
        >"$out/fuzz_$family.log" 2>&1; then
        echo "fuzz_$family: $(grep -o 'Done [0-9]* runs[^)]*' "$out/fuzz_$family.log" | tail -1)"
    else
        echo "fuzz_$family FAILED:"
        tail -40 "$out/fuzz_$family.log"
        return 1
    fi
}

pids=()
names=()
for family in "${families[@]}"; do
    run_one "$family" &
    pids+=($!)
    names+=("$family")
    if [ ${#pids[@]} -ge "$parallel" ]; then
        for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
        pids=()
    fi
done
for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
exit $failed
