#!/usr/bin/env bash
# Builds the release preset and runs every benchmark with repetitions, then prints one table: medians over the
# repetitions, and the ratio where a benchmark has a baseline measured in the same run.
#
#   bash scripts/bench.sh                 # everything (about ten minutes)
#   BENCH_ONLY="tick frame" bash scripts/bench.sh   # parts: tick frame window startup autopilot memory records
#                                                   #        screens session play
#   BENCH_BEFORE=DIR bash scripts/bench.sh   # the screens' frames, the windowed session's CPU and the frames of
#                                            # play also measured with the build in DIR (its
#                                            # tools/tour/brackwell_tour, app/brackwell and, where it has one,
#                                            # bench/brackwell_bench_play_frames), as the baseline
#   BENCH_CPUS=2-3 bash scripts/bench.sh  # pin to other cores (default: the last two); BENCH_CPUS= pins nothing
#   BENCH_REPORT_ONLY=1 bash scripts/bench.sh  # print the table of the last results again
#
# The machines are shared: each program is pinned with taskset so that it does not wander between cores.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(( $(nproc) > 8 ? 8 : $(nproc) ))
last=$(( $(nproc) - 1 ))
cpus=${BENCH_CPUS-$(( last > 0 ? last - 1 : 0 ))-${last}}
only=${BENCH_ONLY:-tick frame window startup autopilot memory records screens session play}
before=${BENCH_BEFORE:-}
out=build/release/bench/results
mkdir -p "${out}"

if [[ -z "${BENCH_REPORT_ONLY:-}" ]]; then
  cmake --preset release >/dev/null
  cmake --build --preset release -j "${jobs}" --target brackwell brackwell_bench_run_tick brackwell_bench_run_frame \
    brackwell_bench_startup brackwell_bench_memory brackwell_bench_run_records brackwell_bench_window_frame \
    brackwell_bench_autopilot_session brackwell_bench_play_frames brackwell_bench_turned_picture brackwell_tour \
    >/dev/null

  pin=()
  if [[ -n "${cpus}" ]]; then
    pin=(taskset -c "${cpus}")
  fi

  run() { # run NAME PROGRAM REPETITIONS [ARGS...]
    local name=$1 program=$2 reps=$3
    shift 3
    echo "== ${name} (${reps} repetitions${cpus:+, cores ${cpus}})" >&2
    [[ ${program} == */* ]] || program=build/release/bench/${program}
    SDL_VIDEODRIVER=${video:-dummy} SDL_AUDIODRIVER=dummy "${display[@]}" "${pin[@]}" "${program}" \
      --benchmark_repetitions="${reps}" --benchmark_out="${out}/${name}.json" --benchmark_out_format=json \
      "$@" >/dev/null 2>"${out}/${name}.log" || { cat "${out}/${name}.log" >&2; exit 1; }
  }
  display=()

  for part in ${only}; do
    case ${part} in
      tick) run tick brackwell_bench_run_tick 7 ;;
      frame) run frame brackwell_bench_run_frame 5 ;;
      # A real window on an X server of its own, large enough for 2560x1440.
      window)
        video=x11
        display=(xvfb-run -a -s "-screen 0 2800x1600x24")
        run window brackwell_bench_window_frame 3
        video=
        display=()
        ;;
      startup) run startup brackwell_bench_startup 3 ;;
      autopilot) run autopilot brackwell_bench_autopilot_session 3 ;;
      memory) run memory brackwell_bench_memory 1 ;;
      records) run records brackwell_bench_run_records 5 --benchmark_min_time=0.2 ;;
      # Real play at 2560x1440, every frame drawn: now, and with BENCH_BEFORE's benchmark where it has one;
      # and one hero-sized picture turned by our loop and by SDL's.
      play)
        run play brackwell_bench_play_frames 3
        run turned brackwell_bench_turned_picture 3
        if [[ -n ${before} && -x ${before}/bench/brackwell_bench_play_frames ]]; then
          run play-before "${before}/bench/brackwell_bench_play_frames" 3
        else
          rm -f "${out}/play-before.json"
        fi
        ;;
      # Every screen of the tour at 2560x1440 in the software renderer: each shot's frame drawn 15 more
      # times, three tours; the baseline's tour too when BENCH_BEFORE names a build whose tour can time. The
      # two builds take turns, tour by tour, so that a change in the machine's load weighs on both alike.
      screens)
        echo "== screens (3 tours${cpus:+, cores ${cpus}})" >&2
        : >"${out}/screens.txt"
        for rep in 1 2 3; do
          for build in now ${before:+before}; do
            tour=build/release/tools/tour/brackwell_tour
            [[ ${build} == before ]] && tour=${before}/tools/tour/brackwell_tour
            rm -rf "${out}/tour-${build}"
            SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "${pin[@]}" "${tour}" --time 15 "${out}/tour-${build}" \
              2560x1440 2>"${out}/screens-${build}.log" | sed -n "s/^frame /${build} /p" >>"${out}/screens.txt" ||
              { cat "${out}/screens-${build}.log" >&2; exit 1; }
            rm -rf "${out}/tour-${build}"
          done
        done
        ;;
      # The game in a real window under Xvfb on SDL's software renderer, from launch through the preloader to
      # the menu, twenty seconds in all: the process's CPU time over the frames it ran, now and with
      # BENCH_BEFORE's. Then the same at 2560x1440 with the autopilot playing from the menu on (seeded).
      session)
        echo "== session (3 launches each${cpus:+, cores ${cpus}})" >&2
        : >"${out}/session.txt"
        for build in now ${before:+before}; do
          game=build/release/app/brackwell
          [[ ${build} == before ]] && game=${before}/app/brackwell
          for rep in 1 2 3 play1 play2 play3; do
            data=$(mktemp -d)
            SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 2800x1600x24" \
              "${pin[@]}" /usr/bin/python3 - "${game}" "${data}" "${build}" "${rep}" >>"${out}/session.txt" <<'PY'
import re, resource, subprocess, sys
game, data, build, rep = sys.argv[1:5]
args = ["--size", "1920x1080", "--exit-after", "20000"]
if rep.startswith("play"):
    args = ["--size", "2560x1440", "--exit-after", "20000", "--autopilot", "--seed", "7"]
    build = "play-" + build
child = subprocess.Popen([game, *args, "--data-dir", data],
                         stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
err = child.communicate()[1]
ru = resource.getrusage(resource.RUSAGE_CHILDREN)
frames = re.search(r"quit after (\d+) ms, (\d+) frames", err)
if not frames:
    sys.exit("no frame count from " + game + ":\n" + err)
print(build, frames.group(1), frames.group(2), ru.ru_utime + ru.ru_stime)
PY
            rm -rf "${data}"
          done
        done
        ;;
      *) echo "unknown benchmark ${part}" >&2; exit 2 ;;
    esac
  done
fi

/usr/bin/python3 - "${out}" ${only} <<'EOF'
import json, statistics, sys

out, parts = sys.argv[1], sys.argv[2:]

def runs(part):
    with open(f"{out}/{part}.json") as f:
        data = json.load(f)
    by = {}
    for b in data["benchmarks"]:
        if b.get("run_type") == "iteration" and not b.get("error_occurred"):
            by.setdefault(b["run_name"], []).append(b)
    return by

def med(rows, key):
    return statistics.median(r[key] for r in rows)

def time_in(rows, unit):
    scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}
    return med(rows, "real_time") * scale[rows[0]["time_unit"]] / scale[unit]

table = []
def row(what, median, baseline="", ratio="", target="", note=""):
    table.append((what, median, baseline, ratio, target, note))

for part in parts:
    if part in ("screens", "session"):
        continue  # their own files, read below
    if part == "play":
        now = runs("play").get("BM_PlayFrames/2560/1440/iterations:1/manual_time", [])
        try:
            was = runs("play-before").get("BM_PlayFrames/2560/1440/iterations:1/manual_time", [])
        except FileNotFoundError:
            was = []
        for key, what in (("median_ms", "median"), ("p90_ms", "90th percentile"), ("p99_ms", "99th percentile"),
                          ("max_ms", "slowest"), ("turned_median_ms", "median of those drawing something turned"),
                          ("hit_median_ms", "median of those reeling from a hit")):
            b = med(was, key) if was else None
            n = med(now, key)
            note = ""
            if key == "median_ms":
                note = (f"{med(now, 'allocs_per_frame'):.2g} + {med(now, 'sdl_allocs_per_frame'):.2g} (SDL) "
                        "allocs/frame")
            elif key == "turned_median_ms":
                note = f"{med(now, 'turned_frames'):.0f} of {med(now, 'frames'):.0f} frames"
            elif key == "hit_median_ms":
                note = f"{med(now, 'hit_frames'):.0f} of {med(now, 'frames'):.0f} frames"
            row(f"play 2560x1440, software renderer: frame draw, {what}, now vs before", f"{n:.2f} ms",
                f"{b:.2f} ms" if b else "", f"{b / n:.1f}x faster" if b and n else "", "< 8 ms" if key in (
                    "median_ms", "p90_ms") else "", note + ("; " if note else "") + "median of 3 x 1,200 frames")
        for name, rows in runs("turned").items():
            own, sdl = med(rows, "own_ns_per_px"), med(rows, "sdl_ns_per_px")
            row("320x256 picture turned on 2560x1440, per pixel of its turned box: our loop vs SDL's",
                f"{own:.1f} ns", f"{sdl:.1f} ns", f"{sdl / own:.1f}x faster", "",
                f"blended upright: {med(rows, 'upright_ns_per_px'):.1f} ns per pixel")
        continue
    by = runs(part)
    if part == "tick":
        for name, label in (("BM_HeavyTick", "heavy: {items:.0f} items, {obstacles:.0f} obstacles, {particles:.0f} particles"),
                            ("BM_TypicalTick", "typical: the autopilot's flight, whole frame")):
            rows = by.get(name + "/manual_time", [])
            if rows:
                label = label.format(**{k: med(rows, k) for k in ("items", "obstacles", "particles") if k in rows[0]})
                allocs = med(rows, "allocs_per_tick")
                note = f"{allocs:.2g} allocs/tick, {med(rows, 'objects_in_play'):.0f} objects"
                row(f"tick, {label}", f"{time_in(rows, 'us'):.2f} µs", target="< 20 µs", note=note)
    elif part == "frame":
        tree = {}
        stretched = {}
        for name, rows in by.items():
            w, h = (int(v) for v in name.split("/")[1:3])
            old_way = name.startswith("BM_RunScreenFrameStretchedSky/")
            (stretched if old_way else tree)[(w, h)] = med(rows, 'tree_ms')
            what = f"{w}x{h}, sky stretched every frame" if old_way else f"{w}x{h}"
            note = f"{med(rows, 'copies'):.0f} copies"
            if old_way:
                note += f" ({med(rows, 'stretched'):.0f} stretched)"
            row(f"frame, run screen {what}, tree vs bare SDL_Renderer", f"{med(rows, 'tree_ms'):.2f} ms",
                f"{med(rows, 'bare_ms'):.2f} ms", f"{med(rows, 'ratio'):.3f}", "ratio < 1.15",
                f"{note}, same picture: {'yes' if med(rows, 'same_picture') == 1 else 'NO'}")
        if (1920, 1080) in tree and (960, 540) in tree:
            row("frame, run screen 1920x1080 against 960x540", f"{tree[(1920, 1080)]:.2f} ms",
                f"{tree[(960, 540)]:.2f} ms", f"{tree[(1920, 1080)] / tree[(960, 540)]:.2f}x", "<= 2.5x")
        if (1920, 1080) in tree and (1920, 1080) in stretched:
            # The same scene drawn the old way in the same run: the sky layers and full-screen pictures
            # stretched from their files by every frame.
            before = stretched[(1920, 1080)] * 1e6 / (1920 * 1080)
            now = tree[(1920, 1080)] * 1e6 / (1920 * 1080)
            row("frame per pixel, run screen 1920x1080, now vs stretched sky", f"{now:.2f} ns/px",
                f"{before:.2f} ns/px", f"{before / now:.1f}x less", "<= half")
    elif part == "window":
        for name, rows in by.items():
            if "accelerated:0" not in name:
                continue
            size = "x".join(n.split(":")[1] for n in name.split("/")[1:3])
            base = by.get(name.replace("accelerated:0", "accelerated:1"), [])
            t = time_in(rows, "ms")
            b = time_in(base, "ms") if base else None
            row(f"frame, software renderer in a window {size}: plain vs OpenGL-backed framebuffer", f"{t:.2f} ms",
                f"{b:.2f} ms" if b else "", f"{b / t:.1f}x faster" if b else "", "> 1.5x faster",
                "preloader screen, under Xvfb")
    elif part == "autopilot":
        for name, rows in by.items():
            speed = med(rows, "times_real_time")
            row("headless play, 20 autopilot runs: simulated vs wall time", f"{med(rows, 'wall_ms'):.0f} ms",
                f"{med(rows, 'ticks') / 60:.0f} s played", f"{speed:.0f}x real time", ">= 3000x",
                "whole process, fresh storage")
    elif part == "startup":
        for name, rows in by.items():
            if name.startswith("BM_StartUpAgainstBareSdl"):
                bare = med(rows, "bare_ms")
                row("start-up, later launch, headless: whole process to exit after the first frame",
                    f"{med(rows, 'whole_ms'):.1f} ms", f"{bare:.1f} ms", f"{med(rows, 'whole_ratio'):.2f}",
                    "ratio < 4", "baseline: bare SDL, one PNG")
                row("start-up, later launch, headless: exec to first frame", f"{med(rows, 'first_frame_ms'):.1f} ms",
                    f"{bare:.1f} ms", f"{med(rows, 'first_frame_ratio'):.2f}", "ratio < 3",
                    "baseline: bare SDL, whole run")
                continue
            launch = "later launch" if "later_launch:1" in name else "first launch"
            row(f"start-up, {launch}: exec to first frame", f"{med(rows, 'first_frame_ms'):.1f} ms", target="< 100 ms")
            row(f"start-up, {launch}: exec to first preloader frame", f"{med(rows, 'preloader_ms'):.1f} ms",
                target="< 300 ms")
    elif part == "memory":
        for name, rows in by.items():
            row("memory, 100 autopilot runs at 1920x1080: peak resident", f"{med(rows, 'peak_rss_mb'):.1f} MB",
                target="< 150 MB", note=f"{med(rows, 'frames'):.0f} frames")
            row("memory, resident growth from run 10 to run 100", f"{med(rows, 'growth_mb'):+.1f} MB",
                target="flat", note=f"{med(rows, 'rss_run10_mb'):.1f} -> {med(rows, 'rss_run100_mb'):.1f} MB")
    elif part == "records":
        for name, rows in by.items():
            op, size = name.split("/")[0], name.split("/")[1]
            if not op.endswith("Indexed"):
                continue
            base = by.get(name.replace("Indexed/", "ReadAll/"), [])
            t = time_in(rows, "ms")
            b = time_in(base, "ms") if base else None
            row(f"database {op[:-7]}, {int(size):,} records: indexed vs read-all", f"{t:.3f} ms",
                f"{b:.3f} ms" if b else "", f"{b / t:.1f}x faster" if b else "", "< 5 ms")

for part in parts:
    if part == "screens":
        frames = {}
        with open(f"{out}/screens.txt") as f:
            for line in f:
                if not line.startswith(("now ", "before ")):
                    continue
                build, size, shot, ms = line.split()
                frames.setdefault(shot, {}).setdefault(build, []).append(float(ms))
        for shot in sorted(frames):
            now = statistics.median(frames[shot]["now"])
            was = frames[shot].get("before")
            was = statistics.median(was) if was else None
            row(f"frame, {shot[3:]} at 2560x1440, software renderer: now vs before", f"{now:.2f} ms",
                f"{was:.2f} ms" if was else "", f"{was / now:.1f}x faster" if was else "", "< 8 ms",
                "median of 3 tours x 15 draws")
    elif part == "session":
        runs = {}
        with open(f"{out}/session.txt") as f:
            for line in f:
                build, ms, frames, cpu = line.split()
                runs.setdefault(build, []).append((int(ms), int(frames), float(cpu)))
        def per_frame(build):
            return statistics.median(cpu * 1000 / frames for _, frames, cpu in runs[build])
        def fps(build):
            return statistics.median(frames * 1000 / ms for ms, frames, _ in runs[build])
        for what, prefix in (("session 1920x1080, preloader to menu", ""),
                             ("play 2560x1440, the autopilot's runs", "play-")):
            if prefix + "now" not in runs:
                continue
            now = per_frame(prefix + "now")
            was = per_frame(prefix + "before") if prefix + "before" in runs else None
            row(f"windowed {what} (software, Xvfb): CPU time per frame, now vs before", f"{now:.2f} ms",
                f"{was:.2f} ms" if was else "", f"{was / now:.1f}x less" if was else "", "",
                f"{fps(prefix + 'now'):.1f} fps now" + (f", {fps(prefix + 'before'):.1f} before" if was else "") +
                ", median of 3")

heads = ("benchmark", "median", "baseline", "ratio", "target", "")
widths = [max(len(str(r[i])) for r in table + [heads]) for i in range(len(heads))]
print("| " + " | ".join(h.ljust(w) for h, w in zip(heads, widths)) + " |")
print("|" + "|".join("-" * (w + 2) for w in widths) + "|")
for r in table:
    print("| " + " | ".join(str(c).ljust(w) for c, w in zip(r, widths)) + " |")
EOF
