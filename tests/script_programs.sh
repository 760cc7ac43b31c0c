#!/usr/bin/env bash
# Fails when a shell script calls a program that scripts/setup-deps neither installs (its
# PROGRAM:PACKAGE table, each package in its package list) nor finds in Debian's base system.
# usage: script_programs.sh SETUP_DEPS SCRIPT...
# The scan is textual: quoted text, comments, array bodies, arguments and redirections are left
# out, and the first word of every command (after ;, &&, ||, |, $(, (, if, then, do, exec, env) is
# taken as the program it calls; so are the programs CMake runs for it (`-G Ninja` needs ninja,
# -DCMAKE_CXX_COMPILER=X needs X).
set -euo pipefail
setup_deps=$1
shift

# Programs of Debian's essential and required packages (coreutils, findutils, grep, sed, mawk,
# dpkg, apt, util-linux, procps, diffutils, tar, gzip, bash).
base="cat cp mv rm mkdir rmdir ln ls chmod chown touch mktemp dirname basename nproc id env head tail
sort uniq wc tr cut date sleep timeout true false printf test expr seq tee stat readlink realpath
du df sync sh bash grep sed awk mawk find xargs dpkg dpkg-query apt-get apt-cache kill ps pgrep diff
cmp tar gzip getconf uname od"
# Shell builtins and keywords.
builtins="if then else elif fi for in do done while until case esac function select time ! { } [ [[ ]]
]] . : source echo exit return local export set shift cd pwd read unset declare readonly wait trap
eval exec command type hash alias ulimit umask let printf test true false kill jobs break continue
pushd popd mapfile"

table=$(sed -n '/^programs=(/,/^)/p' "$setup_deps" | sed '1d;$d' | sed 's/#.*//')
packages=$(sed -n '/^packages=(/,/^)/p' "$setup_deps" | sed '1d;$d' | sed 's/#.*//')
declare -A installed=()
status=0
for entry in $table; do
  program=${entry%%:*}
  package=${entry#*:}
  if ! printf '%s\n' $packages | grep -qxF -- "$package"; then
    echo "$setup_deps: program '$program' names package '$package', which its package list lacks"
    status=1
  fi
  installed[$program]=1
done
for word in $base $builtins; do
  installed[$word]=1
done

for script in "$@"; do
  # Functions the script defines are not programs.
  functions=$(grep -oE '^[[:space:]]*[A-Za-z_][A-Za-z0-9_-]*\(\)' "$script" | tr -d ' ()' || true)
  calls=$(
    awk '
      /^[[:space:]]*[A-Za-z_][A-Za-z0-9_]*=\($/ { inarray = 1; next }  # multi-line array body
      inarray { if ($0 ~ /^[[:space:]]*\)/) inarray = 0; next }
      { print }
    ' "$script" |
      sed -E 's/"\$\{[A-Za-z_][A-Za-z0-9_]*\[@\]\}"/P/g' |          # an array as a command prefix
      sed -E "s/'[^']*'/Q/g; s/\"([^\"\\\\]|\\\\.)*\"/Q/g" | # quoted text
      sed -E 's/\$?\(\([^)]*\)\)/N/g' |                              # arithmetic
      sed -E 's/([A-Za-z_][A-Za-z0-9_]*\+?=)\([^)]*\)/\1A/g' |        # one-line array assignments
      sed -E 's/(^|[[:space:]])#.*$//' |                      # comments
      sed -E 's/\$\(/\n/g; s/(&&|\|\||[;|(`])/\n/g' |         # one command per line
      awk '
        {
          for (i = 1; i <= NF; ++i) {
            w = $i
            if (w ~ /^(if|then|else|elif|do|while|until|exec|!|time|\{|P|env|sudo|\\)$/) continue
            if (w ~ /^[A-Za-z_][A-Za-z0-9_]*(\[[^]]*\])?\+?=/) continue   # assignment
            if (w ~ /^(for|case|select|function)$/) break
            print w
            break
          }
        }'
  )
  # Programs CMake runs for the script: the generator's build tool and named compilers.
  if grep -qE -- '-G[[:space:]]*"?Ninja' "$script"; then
    calls+=$'\n'ninja
  fi
  calls+=$'\n'$(grep -oE -- '-DCMAKE_[A-Z]+_COMPILER=[^[:space:]"]+' "$script" | sed 's/.*=//' || true)
  for word in $calls; do
    case "$word" in
      Q | N | -* | '$'* | '"'* | *'/'* | [0-9]*'>'* | '>'* | '<'* | *')' | '}' | ')' | ';;' | *'()' | *'='*) continue ;;
    esac
    if [ -n "${installed[$word]:-}" ] || printf '%s\n' $functions | grep -qxF -- "$word"; then
      continue
    fi
    echo "$script calls '$word', which $setup_deps does not install"
    status=1
  done
done
exit $status
