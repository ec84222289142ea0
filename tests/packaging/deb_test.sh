#!/usr/bin/env bash
# Builds the Debian package from a build directory, unpacks it into a scratch root and runs
# the programs from there as a sysop would.
#   deb_test.sh BUILD_DIR
set -euo pipefail
build=$1
scratch=$(mktemp -d /tmp/cube-deb-XXXXXX)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAILED: $*"; exit 1; }

cpack --config "$build/CPackConfig.cmake" -B "$scratch/out" >"$scratch/cpack.log" 2>&1 ||
  { cat "$scratch/cpack.log"; fail "cpack"; }
version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
deb="$scratch/out/cubeclimber_${version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || fail "no $(basename "$deb") among: $(ls "$scratch/out")"

dpkg-deb --field "$deb" Package Version Architecture Depends Section
[ "$(dpkg-deb --field "$deb" Package)" = cubeclimber ] || fail "package name"
dpkg-deb --field "$deb" Depends | grep -q libstdc++6 || fail "no dependency on the C++ library"

root="$scratch/root"
dpkg-deb -x "$deb" "$root"
for file in usr/bin/cubeclmb usr/bin/cbcfg usr/share/man/man6/cubeclmb.6.gz usr/share/man/man6/cbcfg.6.gz \
            usr/share/doc/cubeclimber/README.md usr/share/doc/cubeclimber/install-xtrn.ini \
            usr/share/doc/cubeclimber/copyright usr/share/doc/cubeclimber/changelog.gz \
            usr/share/doc/cubeclimber/examples/cubeclmb.cfg; do
  [ -f "$root/$file" ] || fail "$file is not in the package"
done

# Debian's own checks of the package: no error and no warning.
command -v lintian >/dev/null || fail "lintian is not installed (scripts/install-deps.sh installs it)"
lintian --no-tag-display-limit "$deb" >"$scratch/lintian.txt" 2>&1 || true
grep -qE '^[EW]: ' "$scratch/lintian.txt" && fail "lintian: $(cat "$scratch/lintian.txt")"

# The man pages render without a warning.
for page in cubeclmb cbcfg; do
  warnings=$(zcat "$root/usr/share/man/man6/$page.6.gz" | groff -man -Tutf8 -ww -z 2>&1)
  [ -z "$warnings" ] || fail "$page.6: $warnings"
  zcat "$root/usr/share/man/man6/$page.6.gz" | groff -man -Tutf8 -P-cbu 2>/dev/null | grep -q "^NAME" || fail "$page.6 has no NAME"
done

# cbcfg(6) names every way the program ends: the help options and the sysop's keys.
exits=$(zcat "$root/usr/share/man/man6/cbcfg.6.gz" | groff -man -Tutf8 -P-cbu 2>/dev/null | sed -n '/^EXIT STATUS/,/^FILES/p' | tr -s ' \n' ' ')
for told in "-?" "--help" "/?" "./-name" "2 after Alt+H" "5 after Alt+D"; do
  case "$exits" in *"$told"*) ;; *) fail "cbcfg.6 EXIT STATUS leaves out \"$told\": $exits" ;; esac
done

# The programs run from the unpacked root, in a working directory of their own.
work="$scratch/work"
mkdir "$work"
cp "$root/usr/share/doc/cubeclimber/examples/cubeclmb.cfg" "$work/"
# The sample is a template: no demo's names, which would stand over the drop file's.
grep -qi demo "$work/cubeclmb.cfg" && fail "the sample configuration holds demo settings: $(grep -i demo "$work/cubeclmb.cfg")"
cd "$work"
set +e
"$root/usr/bin/cubeclmb" -? >help.txt 2>&1; help=$?
"$root/usr/bin/cubeclmb" -C cubeclmb.cfg -L -USERNAME Package Tester -DIAGNOSE >diagnose.txt 2>&1; diagnose=$?
"$root/usr/bin/cbcfg" </dev/null >usage.txt 2>&1; usage=$?
for asked in -? --help /?; do
  "$root/usr/bin/cbcfg" "$asked" </dev/null >help-cbcfg.txt 2>&1
  [ $? = 1 ] && grep -q "CBCFG CUBECLMB.CFG" help-cbcfg.txt || fail "cbcfg $asked: $(cat help-cbcfg.txt)"
  [ ! -e "$asked" ] || fail "cbcfg $asked made a file of that name"
done
set -e
[ "$help" = 1 ] && grep -q -- "-CONNECT" help.txt || fail "cubeclmb -? ($help): $(cat help.txt)"
[ "$diagnose" = 0 ] && grep -q "Package Tester" diagnose.txt && grep -q "cubeclmb.cfg" diagnose.txt ||
  fail "cubeclmb -DIAGNOSE ($diagnose): $(cat diagnose.txt)"
# The sample reads without a mistake, and the door starts with the batch file CBCFG writes.
grep -q "Warning:" diagnose.txt && fail "the sample configuration is read with warnings: $(cat diagnose.txt)"

[ "$usage" = 1 ] && grep -q "CBCFG CUBECLMB.CFG" usage.txt || fail "cbcfg without a file ($usage): $(cat usage.txt)"
echo "package $(basename "$deb"): $(stat -c %s "$deb") bytes, $(dpkg-deb -c "$deb" | wc -l) entries; programs ran from it"
