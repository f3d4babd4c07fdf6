# Writes CHANGELOG.md (Keep a Changelog) as the %changelog of bexil's RPM:
# one entry per released version, newest first, headed by its date, the
# maintainer and VERSION-1 (the RPM's release), its items as in
# CHANGELOG.md. The "### Added" headings, a section without a date
# ("Unreleased") and the link references that may close the file are left
# out.
#
#   awk -v maintainer='Name <address>' -f rpm-changelog.awk CHANGELOG.md

# Day of the week, 0 for Sunday, of a date in the Gregorian calendar.
function weekday(y, m, d,    t) {
  split("0 3 2 5 0 3 5 1 4 6 2 4", t, " ")
  if (m < 3) y -= 1
  return (y + int(y / 4) - int(y / 100) + int(y / 400) + t[m] + d) % 7
}

BEGIN {
  split("Sun Mon Tue Wed Thu Fri Sat", days, " ")
  split("Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec", months, " ")
  if (maintainer == "") {
    print "rpm-changelog.awk: set maintainer" > "/dev/stderr"
    exit 1
  }
}

/^## / {
  in_entry = 0
  if ($0 !~ /^## \[[^]]+\] - [0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]$/) next
  version = substr($2, 2, length($2) - 2)
  split($4, ymd, "-")
  y = ymd[1] + 0; m = ymd[2] + 0; d = ymd[3] + 0
  if (entries++) print ""
  printf "* %s %s %02d %04d %s - %s-1\n", days[weekday(y, m, d) + 1], months[m], d, y, maintainer, version
  in_entry = 1
  next
}

# rpm reads a % in the change log as a macro.
in_entry && /^(- |  )/ { gsub(/%/, "%%"); print }
