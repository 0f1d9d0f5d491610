#!/usr/bin/env python3
"""GUI test of the registration dialog and the risk notice, which nothing in
the program opens: account_showcase under Wine beside a stand-in web service
started by tests/standin/run_with.py, driven with real input.

- registration: page 1 (screenshot), the form typed with the digits of the
  test captcha seed, page 2 with the stand-in's brokers (screenshot), the SMS
  code and a broker number typed and completed, page 3 (screenshot), "立即登录"
  ends with 1;
- risk notice (screenshot): "确定" with the box ticked stores today's date in
  "config" and ends with 1.

Exit 77 (skipped) without a display."""

import datetime
import os
import shutil
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))
sys.path.insert(0, os.path.join(ROOT, "tests", "gui"))
sys.path.insert(0, os.path.join(ROOT, "tests", "shell"))
from bench import SKIPPED, Bench, find, run_scenarios, start_bench, wait_until, windows_path  # noqa: E402
from MainWindowGui import replace_text  # noqa: E402

SEED, DIGITS = "1", "9140"  # the digits of seed 1 (LoginCaptchaTests pins them)
IDC_PHONE, IDC_PASSWORD, IDC_PASSWORD_AGAIN, IDC_CAPTCHA = 1135, 1126, 1127, 1128
IDC_NEXT, IDC_SMS, IDC_BROKER, IDC_REGISTER, IDC_DONE_LOG_IN = 1143, 1129, 1125, 2, 1147


def visible(bench, title, control_id):
    try:
        return find(bench.tree(title), id=control_id)["visible"]
    except AssertionError:
        return False


def scenario_register(bench, showcase):
    os.environ["OSTRANE_TEST_CAPTCHA_SEED"] = SEED
    process = bench.start(showcase, "register")
    try:
        dialog = bench.wait_window("注册")
        time.sleep(1.0)
        bench.screenshot(dialog["rect"], "register-1.png")
        tree = bench.tree("注册")
        assert find(tree, id=1137)["text"] == "我已阅读并同意《Ostrane注册协议》", find(tree, id=1137)
        replace_text(bench, find(tree, id=IDC_PHONE), "13700137000")
        replace_text(bench, find(tree, id=IDC_PASSWORD), "abc123")
        replace_text(bench, find(tree, id=IDC_PASSWORD_AGAIN), "abc123")
        replace_text(bench, find(tree, id=IDC_CAPTCHA), DIGITS)
        bench.mouse_click(*Bench.centre(find(tree, id=IDC_NEXT)))
        assert wait_until(lambda: visible(bench, "注册", IDC_BROKER)), "no page 2"
        time.sleep(1.0)
        tree = bench.tree("注册")
        assert not find(tree, id=IDC_PHONE)["visible"]
        assert find(tree, id=1048)["text"] == "13700137000", find(tree, id=1048)
        bench.screenshot(dialog["rect"], "register-2.png")
        replace_text(bench, find(tree, id=IDC_SMS), "123456")
        broker = find(tree, id=IDC_BROKER)
        bench.mouse_click(broker["rect"][0] + 20, Bench.centre(broker)[1])
        subprocess.run(["xdotool", "type", "--delay", "80", "008"], check=True, timeout=30)
        assert wait_until(lambda: find(bench.tree("注册"), id=IDC_BROKER)["text"].startswith("008 - ")), \
            find(bench.tree("注册"), id=IDC_BROKER)
        bench.mouse_click(*Bench.centre(find(tree, id=IDC_REGISTER)))
        assert wait_until(lambda: visible(bench, "注册", IDC_DONE_LOG_IN)), "no page 3"
        time.sleep(1.0)
        bench.screenshot(dialog["rect"], "register-3.png")
        bench.mouse_click(*Bench.centre(find(bench.tree("注册"), id=IDC_DONE_LOG_IN)))
        assert process.wait(timeout=60) == 1
    finally:
        bench.stop_all()


def scenario_risk_notice(bench, showcase):
    data = tempfile.mkdtemp(prefix="ostrane-risk-gui-")
    process = bench.start(showcase, "risk", windows_path(data))
    try:
        dialog = bench.wait_window("Ostrane公告")
        time.sleep(1.0)
        tree = bench.tree("Ostrane公告")
        assert find(tree, id=1300)["text"] == "今日不再提醒"
        bench.screenshot(dialog["rect"], "risk-notice.png")
        bench.mouse_click(*Bench.centre(find(tree, id=1)))
        assert process.wait(timeout=60) == 1
        with open(os.path.join(data, "config"), encoding="utf-8") as f:
            stored = f.read()
        today = datetime.date.today().strftime("%Y.%m.%d")
        assert f"show_risk_warning = {today}" in stored, stored
    finally:
        bench.stop_all()
        shutil.rmtree(data, ignore_errors=True)


def main():
    started = start_bench("showcase")
    if started is None:
        return SKIPPED
    bench, showcase = started
    if not os.environ.get("OSTRANE_STANDIN_WEBSERVICE_PORT"):
        print("run through tests/standin/run_with.py --webservice")
        return 1
    return run_scenarios(bench, showcase, [scenario_register, scenario_risk_notice])


if __name__ == "__main__":
    sys.exit(main())
