#!/bin/sh
# Usage: with-locale.sh LOCALE COMMAND...
# Runs COMMAND under LANG=LOCALE (no LC_ALL, so LANG decides every category), or, when the
# system lacks that locale, prints why and exits 77, which CTest counts as skipped.
# scripts/test generates the locales the suite uses.
locale=$1
shift
case $locale in
    C | POSIX) ;;
    *)
        # locale -a spells "fi_FI.UTF-8" as "fi_FI.utf8".
        wanted=$(printf '%s' "$locale" | sed 's/\.UTF-8$/.utf8/; s/\.utf-8$/.utf8/')
        if ! locale -a 2>/dev/null | grep -qx -e "$locale" -e "$wanted"; then
            echo "SKIP: the locale $locale is not installed (scripts/test generates it with localedef)"
            exit 77
        fi
        ;;
esac
unset LC_ALL LANGUAGE
LANG=$locale exec "$@"
