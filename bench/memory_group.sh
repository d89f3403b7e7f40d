# Sourced by the benches that cap the program in a memory cgroup of their own (as root), so that
# a page too large ends the program, not others' work.

# make_memory_group NAME BYTES: sets $group to a new group NAME-PID limited to BYTES (a number, or
# with a K, M or G suffix), under v1's memory controller or else v2 where it offers memory; empty
# where none can be made.
make_memory_group() {
  local parent
  group=
  for parent in /sys/fs/cgroup/memory /sys/fs/cgroup; do
    [ -w "$parent" ] || continue
    if [ "$parent" = /sys/fs/cgroup ]; then grep -qw memory "$parent/cgroup.controllers" 2>/dev/null || continue
    else [ -e "$parent/memory.limit_in_bytes" ] || continue; fi
    mkdir "$parent/$1-$$" 2>/dev/null || continue
    group=$parent/$1-$$
    { echo "$2" > "$group/memory.limit_in_bytes" || echo "$2" > "$group/memory.max"; } 2>/dev/null && return 0
    rmdir "$group"; group=
  done
}

# remove_memory_group: removes $group. What is still in it (the program a bench stopped short, a
# helper it started) is ended first: a group with a process in it cannot be removed, and one just
# ended leaves it a moment later.
remove_memory_group() {
  local p
  [ -n "${group:-}" ] && [ -d "$group" ] || return 0
  for _ in $(seq 50); do
    rmdir "$group" 2>/dev/null && { group=; return 0; }
    for p in $(cat "$group/cgroup.procs" 2>/dev/null); do kill -KILL "$p" 2>/dev/null; done
    sleep 0.1
  done
  echo "the memory group $group could not be removed" >&2
}
