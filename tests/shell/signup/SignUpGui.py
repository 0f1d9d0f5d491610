#!/usr/bin/env python3
"""GUI test of the account-completion dialog in the program itself: the
client (built with the test captcha seed) under Wine beside the stand-in
exchange, driven from outside with real input.

The stand-in's incomplete account logs in; the main window asks whether to
complete the account data; "Yes" opens the dialog (screenshot), the form is
typed, two photos are chosen in the real file dialog (one in a folder named
in Chinese), the dialog shows both thumbnails (screenshot) and submits; the
stand-in received both pictures, the hidden values empty and no second or
hand-held identity photo. A later login of the same account asks nothing.

Exit 77 (skipped) without a display."""

import os
import shutil
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(os.path.dirname(HERE)))
sys.path.insert(0, os.path.join(ROOT, "tests", "gui"))
sys.path.insert(0, os.path.join(ROOT, "tests", "shell"))
from bench import WINE_RUN, Bench, find, run_main, wait_until, windows_path  # noqa: E402
from MainWindowGui import (DIGITS, IDC_LOGIN_ACCOUNT, IDC_LOGIN_CAPTCHA, IDC_LOGIN_PASSWORD, MAIN_TITLE,  # noqa: E402
                           SEED, Run, replace_text, wait_login)

ACCOUNT, PASSWORD = "13900139000", "654321"
SIGNUP_TITLE = "完善资料"
PHOTOS = os.path.join(ROOT, "fuzz", "corpus", "fuzz_jpeg")
IDC_REAL_NAME, IDC_BANK, IDC_BRANCH, IDC_BANK_NO, IDC_ID_NO = 1126, 1125, 1263, 1224, 1227
IDC_ID_PHOTO, IDC_BANK_PHOTO, IDC_PAY, IDC_PAY_AGAIN = 1218, 1217, 1259, 1260
PERFECT_PATH = "/api/common/v1/user/perfect.html"
CHOOSER_TITLE = "打开"
IDC_CHOOSER_FILE_NAME = 1148  # the edit box of the name's combo box


def log_in(bench):
    tree = wait_login(bench)
    replace_text(bench, find(tree, id=IDC_LOGIN_ACCOUNT), ACCOUNT)
    replace_text(bench, find(tree, id=IDC_LOGIN_PASSWORD), PASSWORD)
    replace_text(bench, find(tree, id=IDC_LOGIN_CAPTCHA), DIGITS)
    bench.mouse_click(*Bench.centre(find(tree, id=1)))
    bench.wait_window(MAIN_TITLE, timeout_ms=60000)


def answer_question(bench, yes):
    box = bench.message_box(timeout_ms=20000)
    assert box is not None, "no question after the login"
    assert (box["caption"], box["text"]) == ("温馨提示", "您的开户资料尚未完善，是否完善资料？"), box
    assert len(box["buttons"]) == 2, box
    bench.press(box["buttons"][0 if yes else 1]["hwnd"])


def choose_photo(bench, button, path):
    """Presses the photo button, puts the path into the file dialog's name
    box and presses its "open" button. The path is not typed: xdotool types
    a character missing from the keyboard map (the Chinese folder name) by
    remapping a key for a moment, and a loaded client may read the key after
    the map changed back; keys typed also go wherever the focus is by then."""
    bench.mouse_click(*Bench.centre(button))
    chooser = bench.wait_window(CHOOSER_TITLE, timeout_ms=20000)
    tree = bench.tree(CHOOSER_TITLE)
    name_box = find(tree, id=IDC_CHOOSER_FILE_NAME, **{"class": "Edit"})
    wanted = windows_path(path)
    assert bench.probe("settext", "--hwnd", name_box["hwnd"], "--text", wanted)[0] == 0, name_box
    shown = find(bench.tree(CHOOSER_TITLE), hwnd=name_box["hwnd"])["text"]
    assert shown == wanted, (shown, wanted)
    bench.press(find(tree, id=1, **{"class": "Button"})["hwnd"])
    assert wait_until(lambda: not bench.probe("find", "--title", CHOOSER_TITLE, "--timeout-ms", "0")[1], 20), \
        chooser


def button_picture(bench, control_id, name):
    return bench.screenshot(find(bench.tree(SIGNUP_TITLE), id=control_id)["rect"], name)


def thumbnail_shown(bench, control_id, placeholder):
    """The button shows something else than the placeholder it showed."""
    now = button_picture(bench, control_id, f"signup-button-{control_id}.png")
    return Bench.differing_pixels(placeholder, now) > 1000


def scenario_incomplete_account(bench, app):
    run = Run(bench, app)
    try:
        photo_folder = os.path.join(run.folder, "身份证照片")
        os.makedirs(photo_folder)
        id_photo = os.path.join(photo_folder, "id.jpg")
        card_photo = os.path.join(run.folder, "card.jpg")
        shutil.copy(os.path.join(PHOTOS, "02-square-400x400.jpg"), id_photo)
        shutil.copy(os.path.join(PHOTOS, "01-colour-600x400.jpg"), card_photo)

        log_in(bench)
        answer_question(bench, yes=True)
        dialog = bench.wait_window(SIGNUP_TITLE)
        # The form opens once the account's data are in: what is typed from
        # now on stays.
        assert wait_until(lambda: find(bench.tree(SIGNUP_TITLE), id=IDC_REAL_NAME)["enabled"]), "still locked"
        tree = bench.tree(SIGNUP_TITLE)
        assert find(tree, id=1241)["text"] == "4、如您存有疑问，请拨打400-000-0000。", find(tree, id=1241)
        assert not find(tree, id=1257)["visible"] and not find(tree, id=1229)["visible"]
        bench.screenshot(dialog["rect"], "signup-empty.png")

        replace_text(bench, find(tree, id=IDC_REAL_NAME), "LiSi")
        bank = find(tree, id=IDC_BANK)
        bench.mouse_click(*Bench.centre(bank))
        time.sleep(0.5)
        subprocess.run(["xdotool", "key", "Down", "Return"], check=True, timeout=30)
        replace_text(bench, find(tree, id=IDC_BRANCH), "Nanshan")
        replace_text(bench, find(tree, id=IDC_BANK_NO), "6225880212345678")
        replace_text(bench, find(tree, id=IDC_ID_NO), "440301199001011234")
        bench.mouse_move(dialog["rect"][0] + 5, dialog["rect"][3] - 5)
        time.sleep(0.5)
        placeholders = {control: button_picture(bench, control, f"signup-placeholder-{control}.png")
                        for control in (IDC_ID_PHOTO, IDC_BANK_PHOTO)}
        choose_photo(bench, find(tree, id=IDC_ID_PHOTO), id_photo)
        bench.mouse_move(dialog["rect"][0] + 5, dialog["rect"][3] - 5)
        assert wait_until(lambda: thumbnail_shown(bench, IDC_ID_PHOTO, placeholders[IDC_ID_PHOTO]), 10), \
            "no identity-card thumbnail"
        choose_photo(bench, find(bench.tree(SIGNUP_TITLE), id=IDC_BANK_PHOTO), card_photo)
        bench.mouse_move(dialog["rect"][0] + 5, dialog["rect"][3] - 5)
        assert wait_until(lambda: thumbnail_shown(bench, IDC_BANK_PHOTO, placeholders[IDC_BANK_PHOTO]), 10), \
            "no bank-card thumbnail"
        replace_text(bench, find(tree, id=IDC_PAY), "135790")
        replace_text(bench, find(tree, id=IDC_PAY_AGAIN), "135790")
        bench.mouse_move(dialog["rect"][0] + 5, dialog["rect"][3] - 5)
        time.sleep(1.0)
        bench.screenshot(dialog["rect"], "signup-photos.png")

        bench.mouse_click(*Bench.centre(find(bench.tree(SIGNUP_TITLE), id=1)))
        box = bench.message_box(timeout_ms=30000)
        assert box is not None and box["text"] == "提交成功", box
        bench.press(box["buttons"][0]["hwnd"])
        assert wait_until(lambda: not bench.probe("find", "--title", SIGNUP_TITLE, "--timeout-ms", "0")[1], 20)

        sent = [r for r in run.exchange.control("requests", {}, server="webservice") if r["path"] == PERFECT_PATH]
        assert len(sent) == 1, sent
        form = sent[0]["form"]
        assert form["realName"] == "LiSi" and form["bankNo"] == "6225880212345678", form
        assert form["idPic"] and form["bankPic"], \
            ("a picture is missing", len(form["idPic"]), len(form["bankPic"]), run.log_lines()[-20:])
        assert form["idPic"] != form["bankPic"]
        assert form["idBackPic"] == "" and form["idHandPic"] == "", form
        for hidden in ("province", "city", "area", "zipCode", "address", "email"):
            assert form[hidden] == "", (hidden, form[hidden])

        # The account data are complete now: a later login asks nothing.
        run.process.kill()
        run.process.wait(timeout=30)
        env = dict(os.environ, OSTRANE_TEST_CAPTCHA_SEED=SEED, OSTRANE_URL_LOG=windows_path(bench.url_log))
        run.process = subprocess.Popen([WINE_RUN, app], env=env, cwd=run.folder,
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        log_in(bench)
        time.sleep(3.0)
        assert bench.message_box(timeout_ms=0) is None, "asked again"
    finally:
        run.close()


def main():
    return run_main("app", [scenario_incomplete_account])


if __name__ == "__main__":
    sys.exit(main())
