"""Loopback FTP server for the tests: prints its port, then serves until killed."""
import argparse
import os
import subprocess
import sys
import time

# pyftpdlib loads the TLS library when it is there, for a handler the tests never use: on a busy
# machine that import is most of the server's start.
sys.modules["OpenSSL"] = None

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import DTPHandler, FTPHandler
from pyftpdlib.servers import FTPServer

p = argparse.ArgumentParser()
p.add_argument("--root", required=True)
p.add_argument("--user", default="u")
p.add_argument("--password", default="secret")
p.add_argument("--no-pasv", action="store_true", help="answer PASV and EPSV with 502")
p.add_argument("--drop-after", type=int, default=0, help="cut the first data transfer after N bytes")
p.add_argument("--stall-retr", action="store_true", help="never answer RETR")
p.add_argument("--canned", action="append", default=[], help="FOLDER=FILE: serve FILE as its listing")
p.add_argument("--refuse-rmd", default="", help="refuse RMD of folders with this name")
p.add_argument("--no-mlsd", action="store_true")
p.add_argument("--no-size", action="store_true", help="answer SIZE with 502, as servers without it do")
p.add_argument("--short-retr", type=int, default=0, help="RETR sends all but the last N bytes, then 226")
p.add_argument("--long-list", action="append", default=[],
               help="FOLDER=LINES,LENGTH: LIST and MLSD of FOLDER send LINES lines of LENGTH bytes")
p.add_argument("--before", action="append", default=[],
               help="VERB:NAME=COMMAND: run the shell COMMAND before answering LIST, MLSD, RETR, DELE or STOR of NAME"
                    " (a STOR of a name that ends in NAME, or holds NAME in hexadecimal, counts)")
p.add_argument("--refuse-stor", action="append", default=[], help="refuse STOR of names that start with this text")
p.add_argument("--no-rename", action="store_true", help="answer RNFR with 502")
p.add_argument("--refuse-dele", type=int, default=0, help="refuse the first N DELE commands, as a busy server may")
p.add_argument("--stor-rate", type=int, default=0, help="receive uploads at about this many bytes a second")
p.add_argument("--no-rename-over", action="store_true", help="refuse RNTO onto an existing name")
p.add_argument("--log", default="", help="append every command received to this file")
a = p.parse_args()

canned = dict(item.split("=", 1) for item in a.canned)
long_lists = {k: tuple(int(n) for n in v.split(",")) for k, v in (item.split("=", 1) for item in a.long_list)}
before = {}
for item in a.before:
    key, command = item.split("=", 1)
    before[tuple(key.split(":", 1))] = command
state = {"dropped": False, "deletes": 0}


class Dtp(DTPHandler):
    moved = 0

    def _cut(self, n):
        self.moved += n
        if a.drop_after and not state["dropped"] and self.moved >= a.drop_after:
            state["dropped"] = True
            self.cmd_channel.close()
            self.close()
            return True
        return False

    def send(self, data):
        if a.drop_after and not state["dropped"]:
            data = data[: max(0, a.drop_after - self.moved)] or data[:1]
        n = super().send(data)
        self._cut(n)
        return n

    def recv(self, size):
        chunk = super().recv(min(size, a.stor_rate // 10) if a.stor_rate else size)
        if a.stor_rate and chunk:
            time.sleep(len(chunk) / a.stor_rate)
        if a.drop_after and not state["dropped"] and self.moved + len(chunk) >= a.drop_after:
            chunk = chunk[: a.drop_after - self.moved]
            self.file_obj.write(chunk)
            self.file_obj.flush()
            self._cut(len(chunk))
            return b""
        self.moved += len(chunk)
        return chunk


class Lines:
    """A producer of many identical listing lines, made chunk by chunk."""

    def __init__(self, count, length):
        self.left = count
        self.line = b"x" * max(0, length - 2) + b"\r\n"

    def more(self):
        n = min(self.left, max(1, (1 << 20) // len(self.line)))
        self.left -= n
        return self.line * n


class Handler(FTPHandler):
    dtp_handler = Dtp
    use_sendfile = False   # the drop counts bytes in send()

    def pre_process_command(self, line, cmd, arg):
        if a.log:
            with open(a.log, "a", encoding="utf-8", errors="replace") as f:
                f.write(line + "\n")
        return super().pre_process_command(line, cmd, arg)

    def ftp_PASV(self, line):
        if a.no_pasv:
            return self.respond("502 Passive mode refused.")
        return super().ftp_PASV(line)

    def ftp_EPSV(self, line):
        if a.no_pasv:
            return self.respond("502 Passive mode refused.")
        return super().ftp_EPSV(line)

    def _before(self, verb, path):
        command = before.get((verb, os.path.basename(path.rstrip("/"))))
        if command:
            subprocess.run(command, shell=True, check=False)

    def ftp_RETR(self, file):
        self._before("RETR", file)
        if a.stall_retr:
            return
        if a.short_retr:
            with open(file, "rb") as f:
                data = f.read()
            return self.push_dtp_data(data[: max(0, len(data) - a.short_retr)], isproducer=False, cmd="RETR")
        return super().ftp_RETR(file)

    def ftp_STOR(self, file, mode="w"):
        name = os.path.basename(file)
        if any(name.startswith(prefix) for prefix in a.refuse_stor):
            return self.respond("553 Name refused for this test.")
        for (verb, target), command in before.items():
            if verb == "STOR" and (name.endswith(target) or target.encode().hex() in name):
                subprocess.run(command, shell=True, check=False)
        return super().ftp_STOR(file, mode)

    def ftp_RNFR(self, path):
        if a.no_rename:
            return self.respond("502 Command not implemented.")
        return super().ftp_RNFR(path)

    def ftp_RNTO(self, path):
        if a.no_rename_over and os.path.exists(path):
            self._rnfr = None
            return self.respond("553 File exists.")
        return super().ftp_RNTO(path)

    def ftp_DELE(self, path):
        self._before("DELE", path)
        if state["deletes"] < a.refuse_dele:
            state["deletes"] += 1
            return self.respond("550 File busy, not deleted (refused for this test).")
        return super().ftp_DELE(path)

    def ftp_SIZE(self, path):
        if a.no_size:
            return self.respond("502 Command not implemented.")
        return super().ftp_SIZE(path)

    def ftp_RMD(self, path):
        if a.refuse_rmd and os.path.basename(path.rstrip("/")) == a.refuse_rmd:
            return self.respond("550 Refused for this test.")
        return super().ftp_RMD(path)

    def _canned(self, path, cmd):
        name = os.path.basename(path.rstrip("/"))
        if name in long_lists:
            self.push_dtp_data(Lines(*long_lists[name]), isproducer=True, cmd=cmd)
            return True
        if name in canned:
            with open(canned[name], "rb") as f:
                self.push_dtp_data(f.read(), isproducer=False, cmd=cmd)
            return True
        return False

    def ftp_LIST(self, path):
        self._before("LIST", path)
        if not self._canned(path, "LIST"):
            return super().ftp_LIST(path)

    def ftp_MLSD(self, path):
        self._before("LIST", path)
        if not self._canned(path, "MLSD"):
            return super().ftp_MLSD(path)


if a.no_mlsd:
    del Handler.proto_cmds["MLSD"]
    del Handler.proto_cmds["MLST"]

auth = DummyAuthorizer()
auth.add_user(a.user, a.password, a.root, perm="elradfmwMT")
Handler.authorizer = auth
Handler.banner = "test server ready"
server = FTPServer(("127.0.0.1", 0), Handler)
print(server.socket.getsockname()[1], flush=True)
sys.stdout.flush()
server.serve_forever(handle_exit=True)
