"""Publishes a built client as the service's tree of files, ready to be served.

usage: publish_release.py BUILD BASE-URL TREE [options]

  BUILD     a build folder (build/release): app/Vokaro.exe, installer/Vokaro-Setup-<version>.exe
  BASE-URL  the address the tree is served from (http://127.0.0.1:8765)
  TREE      the folder to write; files of earlier releases in it stay

  --method setup|program  how clients install it: run the installer silently (setup, the
                          default) or put the new Vokaro.exe in place of their own (program)
  --message TEXT          what the client shows about the new version (written in GBK)
  --home-url URL          the client's home page (BASE-URL/player.html)
  --client-width N, --client-height N, --title-color 0xBBGGRR   the window's fixed settings
  --checker PROGRAM       the reader of information files (BUILD/tools/release/InfoFileCheck)

It writes
  files/...                          the offered program
  settings/fix/settings.ini          the fixed settings clients download at start
  download.html                      the page that links the installer
  upgrade/vkroting/vkro_upgrade.inf  the offer: version (from the program's own version
                                     resource), date, method, url, message
and reads the information file back with the client's own reader before putting it in place,
so a tree whose offer the client would misread is never published. A build whose program has
no version resource is refused.
"""
import argparse
import datetime
import html
import os
import shutil
import subprocess
import sys
import tempfile
import urllib.parse

import pe_version

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
WINE_RUN = os.path.join(ROOT, "scripts", "wine-run")
INFO_FILE = "upgrade/vkroting/vkro_upgrade.inf"
SETTINGS_FILE = "settings/fix/settings.ini"
DOWNLOAD_PAGE = "download.html"
PROGRAM = "Vokaro.exe"
# The information file's method digit for each way of installing.
METHODS = {"setup": 1, "program": 0}
DEFAULT_MESSAGE = "Vokaro %s 新版本已发布。\r\nVokaro %s is out."


class Refusal(Exception):
    pass


def version_text(numbers):
    return ".".join(str(n) for n in numbers)


def previous_version(numbers):
    """The version just below: the last non-zero number lowered, the ones after it at their
    largest."""
    numbers = list(numbers)
    for i in reversed(range(4)):
        if numbers[i] > 0:
            return tuple(numbers[:i] + [numbers[i] - 1] + [0xFFFF] * (3 - i))
    raise Refusal("version 0.0.0.0 cannot be offered: no client is older")


def read_build(build, method):
    """(version numbers, path of the file to offer) of a build, or a Refusal saying why not."""
    program = os.path.join(build, "app", PROGRAM)
    if not os.path.isfile(program):
        raise Refusal("%s is not a build: it has no app/%s" % (build, PROGRAM))
    try:
        numbers = pe_version.file_version(program)
    except (pe_version.VersionError, OSError) as error:
        raise Refusal("%s cannot be published: %s" % (program, error))
    if method == "program":
        return numbers, program
    setup = os.path.join(build, "installer", "Vokaro-Setup-%s.exe" % version_text(numbers))
    if not os.path.isfile(setup):
        raise Refusal("%s has no installer for its version %s: %s is missing"
                      % (build, version_text(numbers), setup))
    return numbers, setup


def gbk_message(text):
    if "}" in text:
        raise Refusal("the message cannot contain '}': it ends the message in the information file")
    if "\0" in text:
        raise Refusal("the message cannot contain a zero character")
    try:
        return text.encode("gbk")
    except UnicodeEncodeError as error:
        raise Refusal("the message has characters that GBK cannot write: %r" % error.object[error.start:error.end])


def info_file(numbers, method, url, message):
    lines = [b"Vokaro upgrade information",
             b"#version=" + version_text(numbers).encode("ascii"),
             b"#date=" + datetime.date.today().strftime("%m/%d/%Y").encode("ascii"),
             b"#method=%d" % METHODS[method],
             b"#url=" + url.encode("ascii"),
             b"#message={" + message + b"}"]
    return b"\r\n".join(lines) + b"\r\n"


def settings_ini(home_url, width, height, color):
    lines = ["[General]", "HomeUrl=" + home_url, "ClientWidth=%d" % width, "ClientHeight=%d" % height,
             "TitleBkgndColor=$%02X" % color]
    return ("\r\n".join(lines) + "\r\n").encode("ascii")


def download_page(version, url):
    name = html.escape(url.rsplit("/", 1)[-1])
    return ("<!DOCTYPE html>\n<html lang=\"zh-CN\">\n<head><meta charset=\"utf-8\"><title>Vokaro %s</title></head>\n"
            "<body>\n<h1>Vokaro %s</h1>\n<p>下载最新版本 / Download the newest version:</p>\n"
            "<p><a href=\"%s\">%s</a></p>\n</body>\n</html>\n"
            % (version, version, html.escape(url, quote=True), name)).encode("utf-8")


def write_file(tree, relative, data):
    path = os.path.join(tree, *relative.split("/"))
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path + ".new", "wb") as file:
        file.write(data)
    os.replace(path + ".new", path)


def find_checker(build):
    folder = os.path.join(build, "tools", "release")
    for name in ("InfoFileCheck.exe", "InfoFileCheck"):
        if os.path.isfile(os.path.join(folder, name)):
            return os.path.join(folder, name)
    raise Refusal("%s has no information-file reader: build its InfoFileCheck target, or name one with --checker"
                  % build)


def read_back(checker, path, versions):
    """What the client's own reader finds in the file: {name: value}, url as a list."""
    if checker.lower().endswith(".exe"):
        # The reader under Wine, in the prefix beside its build tree.
        prefix = os.path.join(os.path.dirname(os.path.dirname(os.path.dirname(checker))), "wineprefix")
        command = [WINE_RUN, prefix, checker, "Z:" + os.path.abspath(path)] + versions
    else:
        command = [checker, path] + versions
    result = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=300)
    if result.returncode != 0:
        raise Refusal("the information-file reader failed (%d): %s" % (result.returncode, result.stderr.decode(errors="replace")))
    found = {"url": []}
    for line in result.stdout.decode("ascii", errors="replace").splitlines():
        name, separator, value = line.strip().partition("=")
        if not separator:
            continue
        if name == "url":
            found["url"].append(value)
        else:
            found[name] = value
    return found


def check_info_file(checker, path, numbers, method, url, message):
    """Refuses unless the client reads exactly the offer meant, offers it to the version just
    below and not to itself."""
    version = version_text(numbers)
    older = version_text(previous_version(numbers))
    found = read_back(checker, path, [version, older])
    expected = {"version": version, "method": str(METHODS[method]), "url": [url], "message-hex": message.hex(),
                "newer-than-" + version: "no", "newer-than-" + older: "yes"}
    wrong = ["%s: wrote %r, the client reads %r" % (name, value, found.get(name))
             for name, value in expected.items() if found.get(name) != value]
    if wrong:
        raise Refusal("the client would misread the information file:\n  " + "\n  ".join(wrong))


def web_address(text, what, query=False):
    """The address, when it is an http or https address in ASCII without blanks or fragment, and
    without query unless one is allowed."""
    parts = urllib.parse.urlsplit(text)
    if (not text.isascii() or parts.scheme not in ("http", "https") or not parts.netloc
            or (parts.query and not query) or parts.fragment or any(c <= " " for c in text)):
        raise Refusal("%s must be an http or https address in ASCII, without blanks%s: %s"
                      % (what, "" if query else " or query", text))
    return text


def publish(options):
    base = web_address(options.base_url, "the base address").rstrip("/")
    home_url = web_address(options.home_url, "the home page", query=True) if options.home_url else base + "/player.html"
    numbers, offered = read_build(options.build, options.method)
    version = version_text(numbers)
    message = gbk_message(options.message if options.message is not None else DEFAULT_MESSAGE % (version, version))
    checker = options.checker or find_checker(options.build)
    if options.method == "setup":
        relative = "files/" + os.path.basename(offered)
    else:
        relative = "files/%s/%s" % (version, PROGRAM)
    url = base + "/" + urllib.parse.quote(relative)

    tree = options.tree
    info = info_file(numbers, options.method, url, message)
    with tempfile.TemporaryDirectory() as scratch:
        draft = os.path.join(scratch, "vkro_upgrade.inf")
        with open(draft, "wb") as file:
            file.write(info)
        check_info_file(checker, draft, numbers, options.method, url, message)

    with open(offered, "rb") as file:
        write_file(tree, relative, file.read())
    write_file(tree, SETTINGS_FILE, settings_ini(home_url, options.client_width, options.client_height,
                                                 options.title_color))
    write_file(tree, DOWNLOAD_PAGE, download_page(version, url))
    # The offer last: a client never reads an offer whose file is not there yet.
    write_file(tree, INFO_FILE, info)
    print("published Vokaro %s to %s (%s, %s)" % (version, tree, url, options.method))


def color(text):
    value = int(text, 0)
    if not 0 <= value <= 0xFFFFFF:
        raise argparse.ArgumentTypeError("a colour is 0xBBGGRR")
    return value


def window_size(text):
    value = int(text)
    if not 1 <= value <= 10000:
        raise argparse.ArgumentTypeError("a size is 1 to 10000 pixels")
    return value


def main():
    parser = argparse.ArgumentParser(description="Publishes a built client as the service's tree of files.")
    parser.add_argument("build")
    parser.add_argument("base_url")
    parser.add_argument("tree")
    parser.add_argument("--method", choices=sorted(METHODS), default="setup")
    parser.add_argument("--message")
    parser.add_argument("--home-url")
    parser.add_argument("--client-width", type=window_size, default=400)
    parser.add_argument("--client-height", type=window_size, default=560)
    parser.add_argument("--title-color", type=color, default=0)
    parser.add_argument("--checker")
    options = parser.parse_args()
    try:
        publish(options)
    except Refusal as refusal:
        print("publish_release: refused: %s" % refusal, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
