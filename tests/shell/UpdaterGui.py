#!/usr/bin/env python3
"""GUI test of the updater, the About box and the two password dialogs: the
client (the program built with the test captcha seed) under Wine beside the
stand-in exchange, driven from outside with real input. The web stand-in
serves a stub installer of our own (tests/shell/StubInstaller.c) at its
download path; started, the stub writes a marker file.

- a forced upgrade at start-up: its prompt over the login dialog, the
  upgrade dialog in progress and complete (screenshots), "确定" starts the
  stub and the program closes through the title bar's close command;
- an optional prompt answered No: the program goes on;
- a forced prompt, then "取消" during the transfer: the program ends;
- a failing download: "下载失败", nothing started; "取消" then goes on;
- "忘记密码？": the reset dialog (screenshot) through to a login with the
  new password;
- an account that must renew its password: the renewal dialog
  (screenshot), once postponed and once renewed, logged in either way;
- "取消" while each password dialog's request is held: when the reply is
  released, no message box and no crash.

Exit 77 (skipped) without a display."""

import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from MainWindowGui import (ACCOUNT, DIGITS, IDC_LOGIN_ACCOUNT, IDC_LOGIN_CAPTCHA, IDC_LOGIN_PASSWORD,  # noqa: E402
                           IDC_TITLEBAR_CLOSE, LOGIN_TITLE, MAIN_TITLE, SEED, Exchange, main_window_shown,
                           replace_text, wait_login)
from bench import SKIPPED, WINE_RUN, Bench, find, run_scenarios, start_bench, wait_until, windows_path  # noqa: E402

UPGRADE_TITLE, RESET_TITLE = "更新", "重置密码"
IDC_UPGRADE_PROGRESS, IDC_UPGRADE_STATUS = 1276, 1277
IDC_LOGIN_FORGOT = 1336
IDC_FORGOT_PHONE, IDC_FORGOT_CODE, IDC_FORGOT_SEND = 1126, 1337, 1217
IDC_FORGOT_PASSWORD, IDC_FORGOT_CONFIRM = 1260, 1261
IDC_LEGACY_CODE, IDC_LEGACY_SEND, IDC_LEGACY_PASSWORD, IDC_LEGACY_CONFIRM = 1126, 1439, 1436, 1260
DOWNLOAD_PATH = "/download/ostrane-setup.exe"
MARKER = "installer-ran.txt"
SMS_CODE = "123456"
LEGACY_USER, LEGACY_PASSWORD = "13700137000", "777777"
UNREGISTERED_PHONE = "13600136000"  # the stand-in refuses its code requests
INSTALLER = None  # the stub's path, from --installer


class UpdaterRun:
    """One start of the client in a fresh folder beside a fresh exchange;
    prepare(exchange) runs before the client starts."""

    def __init__(self, bench, app, prepare=None):
        self.bench = bench
        self.folder = tempfile.mkdtemp(prefix="ostrane-updater-gui-")
        self.exchange = Exchange(self.folder)
        self.exchange.control("version", {"installer": INSTALLER}, server="webservice")
        if prepare:
            prepare(self.exchange)
        env = dict(os.environ, OSTRANE_TEST_CAPTCHA_SEED=SEED, OSTRANE_URL_LOG=windows_path(bench.url_log),
                   OSTRANE_INSTALLER_MARKER=windows_path(self.marker()))
        self.process = subprocess.Popen([WINE_RUN, app], env=env, cwd=self.folder,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def marker(self):
        return os.path.join(self.folder, MARKER)

    def web(self, path, body):
        return self.exchange.control(path, body, server="webservice")

    def log_text(self):
        path = os.path.join(self.folder, "client.log")
        if not os.path.exists(path):
            return ""
        with open(path, encoding="utf-8", errors="replace") as f:
            return f.read()

    def alive(self):
        return self.process.poll() is None

    def close(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait(timeout=30)
        self.exchange.stop()
        shutil.rmtree(self.folder, ignore_errors=True)


def versions(minimum, latest):
    def prepare(exchange):
        exchange.control("version", {"minVersion": minimum, "latestVersion": latest,
                                     "downloadUrl": exchange.web_base_url() + DOWNLOAD_PATH}, server="webservice")
    return prepare


def with_rule(prepare, rule):
    def both(exchange):
        prepare(exchange)
        exchange.control("rule", rule, server="webservice")
    return both


FORCED = versions("9.0.0", "9.0.0")
OPTIONAL = versions("1.0.0", "9.0.0")


def answer_box(bench, caption, text, button_text=None, timeout_ms=30000):
    box = bench.message_box(timeout_ms=timeout_ms)
    assert box is not None, f"no message box {text!r}"
    assert (box["caption"], box["text"]) == (caption, text), box
    buttons = box["buttons"]
    button = buttons[0] if button_text is None else next(b for b in buttons if button_text in b["text"])
    bench.press(button["hwnd"])
    return box


def no_box_for(bench, seconds):
    return bench.message_box(timeout_ms=int(seconds * 1000)) is None


def upgrade_dialog(bench):
    bench.wait_window(UPGRADE_TITLE, timeout_ms=30000)
    tree = bench.tree(UPGRADE_TITLE)
    return tree, find(tree, text=UPGRADE_TITLE, depth=0)


def status_text(bench):
    return find(bench.tree(UPGRADE_TITLE), id=IDC_UPGRADE_STATUS)["text"]


def button_visible(bench, title, control):
    return find(bench.tree(title), id=control)["visible"]


def login_visible(bench):
    return any(w["text"] == LOGIN_TITLE and w["depth"] == 0 and w["visible"] for w in bench.tree(LOGIN_TITLE))


def log_in_as(bench, account, password):
    tree = wait_login(bench)
    replace_text(bench, find(tree, id=IDC_LOGIN_ACCOUNT), account)
    replace_text(bench, find(tree, id=IDC_LOGIN_PASSWORD), password)
    replace_text(bench, find(tree, id=IDC_LOGIN_CAPTCHA), DIGITS)
    bench.mouse_click(*Bench.centre(find(tree, id=1)))


def close_main_window(bench, run):
    tree = bench.tree(MAIN_TITLE)
    bench.press(find(tree, id=IDC_TITLEBAR_CLOSE)["hwnd"])
    assert run.process.wait(timeout=60) == 1


# ---- the updater

def scenario_forced_upgrade_at_startup(bench, app):
    # The transfer is held, so that the dialog is seen in progress.
    run = UpdaterRun(bench, app, with_rule(FORCED, {"path": DOWNLOAD_PATH, "action": "hold", "gate": "download",
                                                    "times": 1}))
    try:
        wait_login(bench)
        answer_box(bench, "更新提醒", "当前客户端版本过旧，请立即升级")
        tree, dialog = upgrade_dialog(bench)
        assert find(tree, id=IDC_UPGRADE_STATUS)["text"] == "正在下载更新，请稍后……", tree
        assert find(tree, id=2)["visible"] and not find(tree, id=1)["visible"], tree
        time.sleep(0.5)
        bench.screenshot(dialog["rect"], "updater-progress.png")
        run.web("release", {"gate": "download"})
        assert wait_until(lambda: button_visible(bench, UPGRADE_TITLE, 1), 30), "no 确定"
        tree = bench.tree(UPGRADE_TITLE)
        assert find(tree, id=IDC_UPGRADE_STATUS)["text"] == "下载完成，请点击确定继续", tree
        assert not find(tree, id=2)["visible"], tree
        time.sleep(0.5)
        bench.screenshot(dialog["rect"], "updater-complete.png")
        bench.press(find(tree, id=1)["hwnd"])
        assert wait_until(lambda: os.path.exists(run.marker()), 30), "the installer did not run"
        with open(run.marker(), encoding="utf-8") as f:
            assert "tolvane-" in f.read()
        assert run.process.wait(timeout=60) == 1
        assert run.exchange.wait_line("quit", timeout=10), run.exchange.lines()
        log = run.log_text()
        assert "]CUpgradeDlg::DownloadProc: start download http://127.0.0.1:" in log, log[-2000:]
        assert "]CUpgradeDlg::DownloadProc: completed" in log, log[-2000:]
        assert not main_window_shown(bench)
    finally:
        run.close()


def scenario_optional_upgrade_declined(bench, app):
    run = UpdaterRun(bench, app, OPTIONAL)
    try:
        wait_login(bench)
        box = answer_box(bench, "更新提醒", "检测到有新版本可用，是否升级？", button_text="否")
        assert len(box["buttons"]) == 2, box
        time.sleep(2.0)
        assert run.alive()
        assert not any(w["text"] == UPGRADE_TITLE for w in bench.tree(UPGRADE_TITLE))
        log_in_as(bench, ACCOUNT, "123456")
        bench.wait_window(MAIN_TITLE, timeout_ms=60000)
        close_main_window(bench, run)
        assert not os.path.exists(run.marker())
    finally:
        run.close()


def scenario_forced_upgrade_cancelled(bench, app):
    # The download is held: "取消" comes in the middle of the transfer.
    run = UpdaterRun(bench, app, with_rule(FORCED, {"path": DOWNLOAD_PATH, "action": "hold", "gate": "download"}))
    try:
        wait_login(bench)
        answer_box(bench, "更新提醒", "当前客户端版本过旧，请立即升级")
        tree, _ = upgrade_dialog(bench)
        time.sleep(1.0)
        pressed = time.monotonic()
        bench.press(find(tree, id=2)["hwnd"])
        assert run.process.wait(timeout=60) == 1
        assert time.monotonic() - pressed < 20
        run.web("release", {"gate": "download"})
        assert not os.path.exists(run.marker())
    finally:
        run.close()


def scenario_failing_download(bench, app):
    run = UpdaterRun(bench, app, with_rule(OPTIONAL, {"path": DOWNLOAD_PATH, "action": "http_error", "status": 404,
                                                      "body": "<html>not found</html>"}))
    try:
        wait_login(bench)
        answer_box(bench, "更新提醒", "检测到有新版本可用，是否升级？", button_text="是")
        _, dialog = upgrade_dialog(bench)
        assert wait_until(lambda: status_text(bench) == "下载失败", 20), status_text(bench)
        tree = bench.tree(UPGRADE_TITLE)
        assert find(tree, id=2)["visible"] and not find(tree, id=1)["visible"], tree
        bench.screenshot(dialog["rect"], "updater-failed.png")
        bench.press(find(tree, id=2)["hwnd"])
        # Optional: the program goes on at its login dialog.
        time.sleep(2.0)
        assert run.alive()
        assert not os.path.exists(run.marker())
        wait_login(bench)
        assert "]CUpgradeDlg::DownloadProc: failed: HTTP status 404" in run.log_text()
    finally:
        run.close()


# ---- the password dialogs

def open_forgot_password(bench):
    tree = wait_login(bench)
    link = find(tree, id=IDC_LOGIN_FORGOT)
    bench.mouse_click(link["rect"][0] + 8, (link["rect"][1] + link["rect"][3]) // 2)
    bench.wait_window(RESET_TITLE, timeout_ms=30000)
    assert wait_until(lambda: not login_visible(bench), 10), "the login dialog stays shown"
    return bench.tree(RESET_TITLE)


def scenario_forgot_password(bench, app):
    run = UpdaterRun(bench, app)
    try:
        tree = open_forgot_password(bench)
        dialog = find(tree, text=RESET_TITLE, depth=0)
        replace_text(bench, find(tree, id=IDC_FORGOT_PHONE), ACCOUNT)
        bench.mouse_click(*Bench.centre(find(tree, id=IDC_FORGOT_SEND)))
        assert wait_until(lambda: find(bench.tree(RESET_TITLE), id=IDC_FORGOT_SEND)["text"].endswith("秒"), 10)
        send = find(bench.tree(RESET_TITLE), id=IDC_FORGOT_SEND)
        assert not send["enabled"] and send["text"] in ("120秒", "119秒"), send
        replace_text(bench, find(tree, id=IDC_FORGOT_CODE), SMS_CODE)
        replace_text(bench, find(tree, id=IDC_FORGOT_PASSWORD), "abc789")
        replace_text(bench, find(tree, id=IDC_FORGOT_CONFIRM), "abc789")
        bench.mouse_move(dialog["rect"][0] + 5, dialog["rect"][3] - 5)
        time.sleep(0.5)
        bench.screenshot(dialog["rect"], "forgot-password.png")
        bench.mouse_click(*Bench.centre(find(tree, id=1)))
        answer_box(bench, "", "设置成功！")
        # The login dialog again; the new password logs in.
        assert wait_until(lambda: login_visible(bench), 10), "no login dialog after the reset"
        log_in_as(bench, ACCOUNT, "abc789")
        bench.wait_window(MAIN_TITLE, timeout_ms=60000)
        close_main_window(bench, run)
    finally:
        run.close()


def add_legacy_user(exchange):
    exchange.control("user", {"userName": LEGACY_USER, "password": LEGACY_PASSWORD,
                              "bussinessAccount": "GZ" + LEGACY_USER, "mobilePhone": LEGACY_USER,
                              "updatePwdFlag": True}, server="webservice")


def open_renewal(bench):
    log_in_as(bench, LEGACY_USER, LEGACY_PASSWORD)
    bench.wait_window(RESET_TITLE, timeout_ms=60000)
    return bench.tree(RESET_TITLE)


def scenario_legacy_user_postponed(bench, app):
    run = UpdaterRun(bench, app, add_legacy_user)
    try:
        tree = open_renewal(bench)
        dialog = find(tree, text=RESET_TITLE, depth=0)
        hint = find(tree, id=1437)
        assert hint["text"] == f"请输入您尾号为{LEGACY_USER[-4:]}的手机收到的验证码" and not hint["visible"], hint
        time.sleep(0.5)
        bench.screenshot(dialog["rect"], "legacy-user.png")
        # "取消", No: the dialog stays; Esc, Yes: postponed, logged in.
        bench.press(find(tree, id=2)["hwnd"])
        answer_box(bench, "", "确定先不重置密码吗？", button_text="否")
        time.sleep(1.0)
        assert find(bench.tree(RESET_TITLE), text=RESET_TITLE, depth=0)["visible"]
        bench.mouse_click(*Bench.centre(find(tree, id=IDC_LEGACY_CODE)))
        subprocess.run(["xdotool", "key", "Escape"], check=True, timeout=30)
        answer_box(bench, "", "确定先不重置密码吗？", button_text="是")
        bench.wait_window(MAIN_TITLE, timeout_ms=60000)
        assert wait_until(lambda: main_window_shown(bench), 20)
        close_main_window(bench, run)
    finally:
        run.close()


def scenario_legacy_user_renewed(bench, app):
    run = UpdaterRun(bench, app, add_legacy_user)
    try:
        tree = open_renewal(bench)
        bench.mouse_click(*Bench.centre(find(tree, id=IDC_LEGACY_SEND)))
        answer_box(bench, "", f"验证码已发送至尾号{LEGACY_USER[-4:]}的手机")
        assert wait_until(lambda: find(bench.tree(RESET_TITLE), id=IDC_LEGACY_CODE)["enabled"], 10)
        replace_text(bench, find(tree, id=IDC_LEGACY_CODE), SMS_CODE)
        replace_text(bench, find(tree, id=IDC_LEGACY_PASSWORD), "new123")
        replace_text(bench, find(tree, id=IDC_LEGACY_CONFIRM), "new123")
        time.sleep(0.5)
        bench.screenshot(find(tree, text=RESET_TITLE, depth=0)["rect"], "legacy-user-filled.png")
        bench.mouse_click(*Bench.centre(find(tree, id=1)))
        answer_box(bench, "", "密码修改成功")
        bench.wait_window(MAIN_TITLE, timeout_ms=60000)
        assert wait_until(lambda: main_window_shown(bench), 20)
        forms = [r["form"] for r in run.web("requests", {}) if r["path"].endswith("/sms/loginModifyPwd.html")]
        assert len(forms) == 1 and forms[0]["smsCode"] == SMS_CODE, forms
        close_main_window(bench, run)
    finally:
        run.close()


def scenario_cancel_while_held(bench, app):
    run = UpdaterRun(bench, app, add_legacy_user)
    try:
        # The reset dialog: its code request held, "取消" at once. The phone is
        # not registered, so the late reply is a refusal, which would show a
        # box if it reached the closed dialog (a success shows none).
        run.web("rule", {"path": "/api/open/v1/account/sendModifyPwdPhoneCode.html", "action": "hold",
                         "gate": "reset", "times": 1})
        tree = open_forgot_password(bench)
        replace_text(bench, find(tree, id=IDC_FORGOT_PHONE), UNREGISTERED_PHONE)
        bench.mouse_click(*Bench.centre(find(tree, id=IDC_FORGOT_SEND)))
        time.sleep(1.0)
        bench.press(find(tree, id=2)["hwnd"])
        assert wait_until(lambda: login_visible(bench), 10), "no login dialog after 取消"
        run.web("release", {"gate": "reset"})
        assert wait_until(lambda: any(r["path"].endswith("/sendModifyPwdPhoneCode.html")
                                      for r in run.web("requests", {})), 10), "no code request"
        assert no_box_for(bench, 3.0), "a late refusal reached the closed reset dialog"
        assert run.alive()

        # The renewal dialog: its code request held, "取消" and Yes.
        run.web("rule", {"path": "/api/common/v1/account/sendLoginModifyPwdSmsCode.html", "action": "hold",
                         "gate": "renewal", "times": 1})
        tree = open_renewal(bench)
        bench.mouse_click(*Bench.centre(find(tree, id=IDC_LEGACY_SEND)))
        time.sleep(1.0)
        assert not find(bench.tree(RESET_TITLE), id=IDC_LEGACY_CODE)["enabled"]
        bench.press(find(tree, id=2)["hwnd"])
        answer_box(bench, "", "确定先不重置密码吗？", button_text="是")
        bench.wait_window(MAIN_TITLE, timeout_ms=60000)
        run.web("release", {"gate": "renewal"})
        assert no_box_for(bench, 3.0), "a late reply reached the closed renewal dialog"
        assert run.alive()
        close_main_window(bench, run)
    finally:
        run.close()


def main():
    global INSTALLER
    if "--installer" in sys.argv:
        at = sys.argv.index("--installer")
        INSTALLER = sys.argv[at + 1]
        del sys.argv[at:at + 2]
    started = start_bench("app")
    if started is None:
        return SKIPPED
    bench, app = started
    scenarios = [scenario_forced_upgrade_at_startup, scenario_optional_upgrade_declined,
                 scenario_forced_upgrade_cancelled, scenario_failing_download, scenario_forgot_password,
                 scenario_legacy_user_postponed, scenario_legacy_user_renewed, scenario_cancel_while_held]
    only = os.environ.get("OSTRANE_GUI_ONLY")
    if only:
        scenarios = [s for s in scenarios if s.__name__ in only.split(",")]
    return run_scenarios(bench, app, scenarios)


if __name__ == "__main__":
    sys.exit(main())
