#!/usr/bin/env bash
# Writes the RTF reader's real-world fixtures: small HTML source documents
# (headings, bold, italic, underline, several colours and fonts including a
# monospace one, indents and alignments, non-Latin text, an emoji, and a
# long document of about 1 MiB of RTF), converted by LibreOffice Writer
# (headless) to RTF and, from that RTF, to UTF-8 plain text. The RTF and
# the text are committed beside the tests, which read both; the tables
# document holds a table, a list and typographic punctuation; fields lie
# outside the reader's subset and are left out.
# LibreOffice is too heavy for every CI run, so the fixtures are made once:
#   apt-get install libreoffice-writer-nogui
#   tools/make-rtf-fixtures.sh tests/gui/viewers/data
set -euo pipefail
out=${1:?usage: make-rtf-fixtures.sh OUTDIR}
command -v soffice >/dev/null || { echo "make-rtf-fixtures: soffice is missing (apt-get install libreoffice-writer-nogui)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"
out=$(cd "$out" && pwd)

cat >"$work/styles.html" <<'HTML'
<html><head><meta charset="utf-8"><title>Styles</title></head><body>
<h1>Fleet report</h1>
<p>The <b>flagship</b> left dock with <i>three escorts</i> and an <u>underlined</u> order.</p>
<p style="color:#c00000">Red alert on the forward deflector.</p>
<p><span style="color:#0000c0">Blue</span> and <span style="color:#008000">green</span> lights blink in turn.</p>
<p><font face="Liberation Mono">monospace gauge 0042</font> beside <font face="Liberation Serif">a serif caption</font>.</p>
<h2>Second heading</h2>
<p align="center">A centred line of text.</p>
<p align="right">A right-aligned signature.</p>
<p style="margin-left:1in">Indented by one inch, long enough to wrap over the width of a narrow viewer window.</p>
<p style="margin-left:0.5in; text-indent:-0.25in">A hanging first line over an indented paragraph body.</p>
</body></html>
HTML

cat >"$work/languages.html" <<'HTML'
<html><head><meta charset="utf-8"><title>Languages</title></head><body>
<p>Ελληνικά: καλημέρα κόσμε</p>
<p>Русский: добрый день</p>
<p>日本語のテキスト</p>
<p>Café naïve façade — “quoted” ‘single’ – dash … ellipsis €</p>
<p>An emoji 😀 among the words.</p>
</body></html>
HTML

cat >"$work/tables.html" <<'HTML'
<html><head><meta charset="utf-8"><title>Tables</title></head><body>
<p>The table below lists the packages; see the manual for details.</p>
<table border="1"><tr><td>Package</td><td>Version</td><td>Notes</td></tr>
<tr><td>dpkg’s tools</td><td>1.21</td><td>It didn’t change</td></tr>
<tr><td>apt</td><td></td><td>“quoted” — dashed</td></tr></table>
<h2>8.1. The locale</h2>
<ul><li>First point</li><li>Second point</li></ul>
<p>Syntax of control files¶ and § 5.6 • bullets</p>
</body></html>
HTML

{
  echo '<html><head><meta charset="utf-8"><title>Long</title></head><body>'
  for p in $(seq 1 600); do
    printf '<p>Paragraph %d. ' "$p"
    for w in $(seq 1 24); do printf 'Impulse engines answer helm number %d of paragraph %d steadily. ' "$w" "$p"; done
    if [ $((p % 50)) -eq 0 ]; then printf '<b>Checkpoint %d.</b>' "$p"; fi
    echo '</p>'
  done
  echo '</body></html>'
} >"$work/long.html"

cd "$work"
for name in styles languages tables long; do
  soffice --headless --infilter="HTML (StarWriter)" --convert-to rtf --outdir "$work/rtf" "$name.html" >/dev/null
  soffice --headless --convert-to "txt:Text (encoded):UTF8" --outdir "$work/txt" "rtf/$name.rtf" >/dev/null
  cp "rtf/$name.rtf" "$out/$name.rtf"
  cp "txt/$name.txt" "$out/$name.txt"
done
ls -l "$out"
