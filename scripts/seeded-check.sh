#!/usr/bin/env bash
# Plays the same seeded 20-run autopilot sessions with each given build of the game and says whether they
# all played the same game as the first: the posts the server received (sorted), the database's dump, the
# session's summary and the analytics file, for seeds 7 and 3 at 2026-06-15T10:00 from fresh storage.
#   bash scripts/seeded-check.sh [--keep DIR] EXECUTABLE EXECUTABLE...
# With --keep the outputs stay in DIR/<n>-seed<S>/ (n: the executable's place in the list).
# A tour's .layout files are compared the same way: run each build's brackwell_tour into its own
# directory and `diff -r --exclude='*.png' A B`.
set -euo pipefail
keep=""
if [ "${1:-}" = "--keep" ]; then
  keep="$2"
  shift 2
fi
if [ $# -lt 2 ]; then
  echo "usage: $0 [--keep DIR] EXECUTABLE EXECUTABLE..." >&2
  exit 2
fi
out="${keep:-$(mktemp -d /tmp/brackwell-seeded-XXXXXX)}"
mkdir -p "$out"
[ -n "$keep" ] || trap 'rm -rf "$out"' EXIT

# A server that answers every post with 200 and writes its path and body, one a line.
cat >"$out/capture.py" <<'EOF'
import http.server, sys
class Capture(http.server.BaseHTTPRequestHandler):
    def do_POST(self):
        body = self.rfile.read(int(self.headers.get("Content-Length", 0)))
        with open(sys.argv[1], "ab") as f:
            f.write(self.path.encode() + b" " + body + b"\n")
        self.send_response(200)
        self.send_header("Content-Length", "2")
        self.end_headers()
        self.wfile.write(b"OK")
    def log_message(self, *args):
        pass
server = http.server.HTTPServer(("127.0.0.1", 0), Capture)
with open(sys.argv[2], "w") as f:
    f.write(str(server.server_port))
server.serve_forever()
EOF

play() { # executable seed directory
  local dir="$3"
  rm -rf "$dir" && mkdir -p "$dir"
  python3 "$out/capture.py" "$dir/posts.raw" "$dir/port" &
  local server=$!
  for _ in $(seq 100); do [ -s "$dir/port" ] && break; sleep 0.05; done
  local url="http://127.0.0.1:$(cat "$dir/port")/brackwell/android"
  printf '{"URL_WORK": "%s/saveScore.php", "URL_TEST": "%s/saveScoreTest.php", "URL_REPORT_WORK": "%s/saveReport.php", "URL_REPORT_TEST": "%s/saveReportTest.php"}\n' \
    "$url" "$url" "$url" "$url" >"$dir/settings.json"
  SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$1" --headless --seed "$2" --start-time 2026-06-15T10:00:00 \
    --autopilot --runs 20 --summary "$dir/summary.json" --data-dir "$dir/data" \
    --settings "$dir/settings.json" 2>"$dir/stderr" || { echo "$1 failed (seed $2): see $dir/stderr" >&2; }
  kill "$server" && wait "$server" 2>/dev/null || true
  touch "$dir/posts.raw"
  sort "$dir/posts.raw" >"$dir/posts"
  sqlite3 "$dir/data/brackwell" .dump >"$dir/dump.sql"
  cp "$dir/data/analytics.jsonl" "$dir/analytics.jsonl"
}

exes=("$@")
status=0
for seed in 7 3; do
  n=0
  for exe in "$@"; do
    play "$exe" "$seed" "$out/$n-seed$seed"
    n=$((n + 1))
  done
  first="$out/0-seed$seed"
  echo "seed $seed: $(wc -l <"$first/posts") posts, $(grep -c '^INSERT' "$first/dump.sql") rows," \
    "$(python3 -c 'import json,sys; print(sum(r["ticks"] for r in json.load(open(sys.argv[1]))["runs"]))' \
      "$first/summary.json") ticks"
  for ((i = 1; i < n; i++)); do
    for f in posts dump.sql summary.json analytics.jsonl; do
      if cmp -s "$first/$f" "$out/$i-seed$seed/$f"; then
        echo "  ${exes[$i]}: $f the same"
      else
        echo "  ${exes[$i]}: $f DIFFERS from ${exes[0]}'s" && status=1
      fi
    done
  done
done
exit $status
