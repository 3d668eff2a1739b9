#!/usr/bin/env python3
"""Fails when a page of the generated reference shows a broken picture or
link: an image, a script, a style sheet or a link whose local target is not
a file of the HTML output (missing, or outside the output folder, which is
not installed or published with it), or an #anchor that names no id of the
page it points into.

URLs (http:, mailto:, ...) are not this test's business.
  python3 CheckReferenceLinks.py HTML_DIR
"""
import html.parser
import os
import re
import sys
import urllib.parse

# The attributes that name a file the browser loads or the reader follows.
TARGETS = {"img": "src", "script": "src", "link": "href", "a": "href", "iframe": "src"}


class Page(html.parser.HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.targets, self.ids = [], set()

    def handle_starttag(self, tag, attrs):
        attrs = dict(attrs)
        for key in ("id", "name"):
            if attrs.get(key):
                self.ids.add(attrs[key])
        value = attrs.get(TARGETS.get(tag, ""))
        if value:
            self.targets.append((self.getpos()[0], tag, value))


def parse(path, cache={}):
    if path not in cache:
        page = Page()
        page.feed(open(path, encoding="utf-8", errors="replace").read())
        cache[path] = page
    return cache[path]


def main(html_dir):
    root = os.path.realpath(html_dir)
    if not os.path.isfile(os.path.join(root, "index.html")):
        print(f"{html_dir}: no index.html: build the target docs first")
        return 1
    problems, checked, pages = [], 0, 0
    for folder, _, names in os.walk(root):
        for name in sorted(n for n in names if n.endswith(".html")):
            page_path = os.path.join(folder, name)
            where = os.path.relpath(page_path, root)
            pages += 1
            for line, tag, target in parse(page_path).targets:
                if re.match(r"^[a-z][a-z0-9+.-]*:", target, re.IGNORECASE):
                    continue  # a URL, or javascript:
                checked += 1
                path, _, anchor = urllib.parse.unquote(target).partition("#")
                resolved = os.path.realpath(os.path.join(folder, path)) if path else page_path
                if os.path.commonpath([root, resolved]) != root:
                    problems.append(f"{where}:{line}: <{tag}> {target}: outside the HTML output")
                elif not os.path.isfile(resolved):
                    problems.append(f"{where}:{line}: <{tag}> {target}: no such file")
                elif anchor and resolved.endswith(".html") and anchor not in parse(resolved).ids:
                    problems.append(f"{where}:{line}: <{tag}> {target}: no such anchor")
    for problem in problems:
        print(problem)
    print(f"{checked} local links and images in {pages} pages, {len(problems)} broken")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
