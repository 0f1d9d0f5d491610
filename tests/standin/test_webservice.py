"""Tests of the stand-in web service: it must read forms and check
signatures exactly as the real service does, or the client's loopback tests
prove nothing."""

import hashlib
import json
import os
import tempfile
import threading
import time
import unittest
import urllib.error
import urllib.parse
import urllib.request

import webservice
import webservice_data
import webservice_routes

# A login form as the client signs it (same golden text as the C++ tests).
LOGIN_BODY = ("appkey=8F3A2C7D5E1B4096A7C3D2E1F0B9A8C7&mobileType=windows&pwd=E10ADC3949BA59ABBE56E057F20F883E"
              "&ts=123456789&userName=13800138000&versionNumber=2.0.5&signa=C18564A70C86B17E96428B141CCC39F3")


def signed(pairs):
    return "&".join(f"{k}={v}" for k, v in pairs) + "&signa=" + webservice.signature_of(pairs)


def common(**extra):
    pairs = {"appkey": webservice.APP_KEY, "mobileType": "windows", "ts": "1", "versionNumber": "2.0.5"}
    pairs.update(extra)
    return sorted(pairs.items())


class FormTest(unittest.TestCase):
    def test_pairs_split_at_the_first_equals_sign_without_decoding(self):
        self.assertEqual(webservice.parse_form("a=1=2&b=%2b+&c&d="),
                         [("a", "1=2"), ("b", "%2b+"), ("c", ""), ("d", "")])

    def test_only_picture_values_are_percent_decoded(self):
        self.assertEqual(webservice.parse_form("idPic=%2b%2b%0a&bankNo=%2b"),
                         [("idPic", "++\n"), ("bankNo", "%2b")])

    def test_signature_of_the_clients_golden_login_form(self):
        pairs = webservice.parse_form(LOGIN_BODY)
        self.assertEqual(webservice.signature_of(pairs), dict(pairs)["signa"])

    def test_pictures_stay_out_of_the_signature(self):
        pairs = common(idNo="1")
        self.assertEqual(webservice.signature_of(pairs), webservice.signature_of(pairs + [("idPic", "X")]))


class ServiceTest(unittest.TestCase):
    def setUp(self):
        self.server = webservice.make_server(0)
        threading.Thread(target=self.server.serve_forever, kwargs={"poll_interval": 0.05}, daemon=True).start()
        self.base = f"http://127.0.0.1:{self.server.server_address[1]}"

    def tearDown(self):
        self.server.shutdown()
        self.server.server_close()

    def post(self, path, body):
        request = urllib.request.Request(self.base + path, data=body.encode("utf-8"))
        try:
            with urllib.request.urlopen(request, timeout=10) as reply:
                return reply.status, reply.read().decode("utf-8")
        except urllib.error.HTTPError as error:
            return error.code, error.read().decode("utf-8")

    def control(self, command, options=None):
        status, text = self.post("/__standin/" + command, json.dumps(options or {}))
        self.assertEqual(200, status)
        return json.loads(text)

    def test_login_with_a_valid_signature(self):
        pwd = hashlib.md5(b"123456").hexdigest().upper()
        status, text = self.post("/api/open/v1/user/login.html", signed(common(userName="13800138000", pwd=pwd)))
        reply = json.loads(text)
        self.assertEqual((200, webservice.SUCCESS), (status, reply["resCode"]))
        self.assertEqual(32, len(reply["resData"]["tokenInfo"]["oauthToken"]))

    def test_bad_signature_is_refused(self):
        body = LOGIN_BODY.replace("signa=C", "signa=D")
        reply = json.loads(self.post("/api/open/v1/user/login.html", body)[1])
        self.assertEqual(webservice.FAIL_SIGNATURE, reply["resCode"])

    def test_wrong_application_key_is_refused(self):
        pairs = common(appkey="0" * 32)
        reply = json.loads(self.post("/api/open/v1/basic/clients.html", signed(pairs))[1])
        self.assertEqual(webservice.FAIL_APP_KEY, reply["resCode"])

    def test_rules_answer_a_number_of_times_then_the_service_answers(self):
        self.control("rule", {"path": "/api/open/v1/basic/clients.html", "action": "http_error",
                              "status": 500, "code": 50001, "message": "busy", "times": 1})
        status, text = self.post("/api/open/v1/basic/clients.html", signed(common()))
        self.assertEqual((500, 50001), (status, json.loads(text)["resCode"]))
        status, text = self.post("/api/open/v1/basic/clients.html", signed(common()))
        self.assertEqual((200, webservice.SUCCESS), (status, json.loads(text)["resCode"]))

    def test_not_json_answer(self):
        self.control("rule", {"path": "*", "action": "not_json"})
        status, text = self.post("/api/open/v1/basic/clients.html", signed(common()))
        self.assertEqual(200, status)
        self.assertRaises(ValueError, json.loads, text)

    def test_held_reply_waits_for_its_release(self):
        self.control("rule", {"path": "/api/open/v1/basic/clients.html", "action": "hold", "gate": "g"})
        replies = []
        worker = threading.Thread(target=lambda: replies.append(
            self.post("/api/open/v1/basic/clients.html", signed(common()))))
        worker.start()
        for _ in range(200):
            if self.control("requests"):
                break
            threading.Event().wait(0.02)
        self.assertEqual([], replies)
        self.control("release", {"gate": "g"})
        worker.join(10)
        self.assertEqual(200, replies[0][0])

    def test_held_reply_with_a_code_answers_what_was_scripted(self):
        self.control("rule", {"path": "/api/open/v1/basic/clients.html", "action": "hold", "gate": "g",
                              "code": 40200, "message": "scripted", "data": {"n": 1}, "times": 1})
        replies = []
        worker = threading.Thread(target=lambda: replies.append(
            self.post("/api/open/v1/basic/clients.html", signed(common()))))
        worker.start()
        self.control("release", {"gate": "g"})
        worker.join(10)
        reply = json.loads(replies[0][1])
        self.assertEqual((40200, "scripted", {"n": 1}), (reply["resCode"], reply["resMsg"], reply["resData"]))

    def login(self, user="13800138000", password=b"123456"):
        pwd = hashlib.md5(password).hexdigest().upper()
        reply = json.loads(self.post("/api/open/v1/user/login.html", signed(common(userName=user, pwd=pwd)))[1])
        self.assertEqual(webservice.SUCCESS, reply["resCode"], reply["resMsg"])
        return reply["resData"]["tokenInfo"]["oauthToken"]

    def cash_code(self, token):
        return json.loads(self.post("/api/common/v1/account/cash.html",
                                    webservice.signed_form({}, token))[1])["resCode"]

    def test_a_login_by_the_trading_account_opens_a_session_of_the_same_user(self):
        token = self.login("8000000001")
        self.assertEqual("13800138000", self.server.service.session_user(token))

    def test_with_one_session_per_user_a_login_ends_the_users_other_sessions_only(self):
        cases = [(False, webservice.SUCCESS), (True, webservice.SESSION_LOST)]
        for one_per_user, first_session_code in cases:
            with self.subTest(one_per_user=one_per_user):
                self.control("reset")
                self.control("sessions", {"onePerUser": one_per_user})
                first = self.login()
                other_user = self.login("13900139000", b"654321")
                second = self.login("8000000001")
                self.assertEqual(first_session_code, self.cash_code(first))
                self.assertEqual(webservice.SUCCESS, self.cash_code(second))
                self.assertEqual(webservice.SUCCESS, self.cash_code(other_user))

    def test_answer_then_hold_does_the_login_before_its_answer_waits(self):
        self.control("sessions", {"onePerUser": True})
        first = self.login()
        self.control("rule", {"path": "/api/open/v1/user/login.html", "action": "answer_then_hold", "gate": "g",
                              "times": 1})
        replies = []
        worker = threading.Thread(target=lambda: replies.append(self.login()))
        worker.start()
        for _ in range(250):
            if self.cash_code(first) != webservice.SUCCESS:
                break
            threading.Event().wait(0.02)
        self.assertEqual(webservice.SESSION_LOST, self.cash_code(first), "the held login ended the session")
        self.assertEqual([], replies)
        self.control("release", {"gate": "g"})
        worker.join(10)
        self.assertEqual(webservice.SUCCESS, self.cash_code(replies[0]))

    def test_a_rule_set_first_goes_ahead_of_the_earlier_ones_while_its_times_last(self):
        path = "/api/open/v1/basic/clients.html"
        self.control("rule", {"path": path, "action": "reply", "code": 40201})
        self.control("rule", {"path": path, "action": "reply", "code": 40202, "times": 1, "first": True})
        codes = [json.loads(self.post(path, signed(common()))[1])["resCode"] for _ in range(2)]
        self.assertEqual([40202, 40201], codes)

    def test_trickled_reply_is_the_normal_answer_sent_byte_by_byte(self):
        self.control("rule", {"path": "/api/open/v1/basic/clients.html", "action": "trickle", "interval": 0.002})
        started = time.monotonic()
        status, text = self.post("/api/open/v1/basic/clients.html", signed(common()))
        self.assertEqual((200, webservice.SUCCESS), (status, json.loads(text)["resCode"]))
        self.assertGreaterEqual(time.monotonic() - started, 0.002 * len(text.encode("utf-8")))

    def test_padded_reply_is_the_normal_answer_grown_to_the_length_asked_for(self):
        path = "/api/open/v1/basic/clients.html"
        normal = json.loads(self.post(path, signed(common()))[1])
        for length in (3 * 65536 + 7, 10):
            with self.subTest(length=length):
                self.control("rule", {"path": path, "action": "pad", "bytes": length, "times": 1})
                status, text = self.post(path, signed(common()))
                body = text.encode("utf-8")
                reply = json.loads(text)
                padding = reply.pop("padding")
                self.assertEqual((200, normal), (status, reply))
                self.assertEqual(set(" "), set(padding) | set(" "))
                if length > 10:
                    self.assertEqual(length, len(body))
                else:
                    self.assertEqual("", padding)

    def test_download_paths_serve_the_installer_set_with_the_version(self):
        def get(path):
            try:
                with urllib.request.urlopen(self.base + path, timeout=10) as reply:
                    return reply.status, reply.read()
            except urllib.error.HTTPError as error:
                return error.code, error.read()

        self.assertIn(b"<html>", get("/download/ostrane-setup.exe")[1])
        with tempfile.NamedTemporaryFile(delete=False) as installer:
            installer.write(b"MZ installer bytes")
        try:
            self.control("version", {"minVersion": "9.0.0", "installer": installer.name})
            self.assertEqual((200, b"MZ installer bytes"), get("/download/ostrane-setup.exe"))
            self.assertEqual(200, get("/static/index.html")[0])
            reply = json.loads(self.post("/api/open/v1/basic/clients.html", webservice.signed_form({}))[1])
            self.assertEqual("9.0.0", reply["resData"]["windows"]["minVersion"])
            self.assertNotIn("installer", reply["resData"]["windows"])
            self.control("rule", {"path": "/download/ostrane-setup.exe", "action": "http_error", "status": 404,
                                  "times": 1})
            self.assertEqual(404, get("/download/ostrane-setup.exe")[0])
            self.assertEqual(200, get("/download/ostrane-setup.exe")[0])
            self.control("reset")
            self.assertIn(b"<html>", get("/download/ostrane-setup.exe")[1])
        finally:
            os.remove(installer.name)

    def test_requests_are_recorded_with_headers_and_exact_body(self):
        body = signed(common(userName="张三 a+b\n"))
        self.post("/api/open/v1/user/login.html", body)
        record = self.control("requests")[0]
        self.assertEqual(body, record["body"])
        self.assertEqual("张三 a+b\n", record["form"]["userName"])
        self.assertTrue(record["signatureValid"])
        self.assertEqual("/api/open/v1/user/login.html", record["path"])
        self.assertIn("content-length", record["headers"])
        self.control("reset")
        self.assertEqual([], self.control("requests"))


if __name__ == "__main__":
    unittest.main()


class OperationsTest(unittest.TestCase):
    """Every operation answers with consistent data, and the state that
    later panels rely on carries from one request to the next."""

    USER = "13800138000"

    def setUp(self):
        self.server = webservice.make_server(0)
        threading.Thread(target=self.server.serve_forever, kwargs={"poll_interval": 0.05}, daemon=True).start()
        self.base = f"http://127.0.0.1:{self.server.server_address[1]}"
        self.service = self.server.service
        self.token, _ = self.service.open_session(self.USER)

    def tearDown(self):
        self.server.shutdown()
        self.server.server_close()

    def call(self, path, form=None, token=None, method="POST"):
        body = webservice.signed_form(form or {}, self.token if token is None else token)
        request = urllib.request.Request(self.base + path, data=body.encode("utf-8"), method=method)
        with urllib.request.urlopen(request, timeout=10) as reply:
            return json.loads(reply.read().decode("utf-8"))

    def ok(self, path, form=None):
        reply = self.call(path, form)
        self.assertEqual(webservice.SUCCESS, reply["resCode"], f"{path}: {reply['resMsg']}")
        return reply.get("resData")

    def refused(self, path, form, message):
        reply = self.call(path, form)
        self.assertNotEqual(webservice.SUCCESS, reply["resCode"])
        self.assertEqual(message, reply["resMsg"])

    def items(self, path, form=None):
        return self.ok(path, form or {"page": "1"})["list"]

    def funds(self):
        return self.ok("/api/common/v1/account/cash.html")

    def test_every_example_succeeds_on_a_fresh_service(self):
        for name, path, form in webservice_routes.EXAMPLES:
            with self.subTest(name):
                self.service.reset()
                self.token, _ = self.service.open_session(self.USER)
                self.ok(path, webservice_routes.example_form(form, self.token))

    def test_every_route_has_an_example_or_a_flow_test(self):
        chained = {"/api/common/v1/trade/delistEntrust.html", "/api/common/v1/trade/delistCancel.html",
                   "/api/common/v1/recharge/baofoo/doRechargeConfirm.html",
                   "/api/common/v1/recharge/epay/doRechargeQianGateWay.html"}
        examples = {path for _, path, _ in webservice_routes.EXAMPLES}
        self.assertEqual(set(webservice.ROUTES) - examples, chained)

    def test_account_paths_need_a_session_and_open_ones_do_not(self):
        reply = self.call("/api/common/v1/account/cash.html", token="")
        self.assertEqual(webservice.SESSION_LOST, reply["resCode"])
        reply = self.call("/api/common/v1/account/cash.html", token="0" * 32)
        self.assertEqual(webservice.SESSION_LOST, reply["resCode"])
        self.assertEqual(webservice.SUCCESS, self.call("/api/open/v1/basic/bank.html", token="")["resCode"])

    def test_placed_order_shows_up_today_and_can_be_cancelled(self):
        before = self.funds()
        self.ok("/api/common/v1/trade/entrust.html",
                {"collectionCode": "100004", "num": "100", "price": "45.00", "orderType": "1"})
        frozen = round(4500 * (1 + webservice_data.FEE_RATE), 2)
        after = self.funds()
        self.assertAlmostEqual(before["availableAmount"] - frozen, after["availableAmount"], places=2)
        self.assertAlmostEqual(before["lockAmount"] + frozen, after["lockAmount"], places=2)
        self.assertAlmostEqual(before["totalAmount"], after["totalAmount"], places=2)

        order = self.items("/api/common/v1/trade/todayOrder.html")[0]
        self.assertEqual(("100004", webservice_data.GOODS["100004"][0], 100, 45.0, 1, 2, frozen),
                         (order["collectionCode"], order["collectionName"], order["number"], order["price"],
                          order["orderType"], order["status"], order["frozeAmount"]))
        cancellable = [o["entrustOrderNo"] for o in self.items("/api/common/v1/trade/canCancelOrder.html")]
        self.assertIn(order["entrustOrderNo"], cancellable)

        cancel = {"cancelOrderNo": order["entrustOrderNo"], "collectionCode": "100004"}
        self.ok("/api/common/v1/trade/cancel.html", cancel)
        self.assertEqual(6, self.items("/api/common/v1/trade/todayOrder.html")[0]["status"])
        self.assertEqual(before, self.funds())
        self.refused("/api/common/v1/trade/cancel.html", cancel, "该委托不可撤销")

    def test_sell_order_reserves_goods_and_a_fill_makes_a_deal(self):
        self.ok("/api/common/v1/trade/entrust.html",
                {"collectionCode": "100001", "num": "300", "price": "130.00", "orderType": "2"})
        holding = next(h for h in self.items("/api/common/v1/account/stocks.html", {})
                       if h["collectionCode"] == "100001")
        self.assertEqual((500, 200), (holding["number"], holding["availableNumber"]))
        self.refused("/api/common/v1/trade/entrust.html",
                     {"collectionCode": "100001", "num": "201", "price": "130.00", "orderType": "2"}, "可卖数量不足")

        order = self.items("/api/common/v1/trade/todayOrder.html")[0]
        before = self.funds()["availableAmount"]
        self.assertEqual(200, self.post("/__standin/fill", json.dumps(
            {"orderNo": order["entrustOrderNo"], "number": 100}))[0])
        order = self.items("/api/common/v1/trade/todayOrder.html")[0]
        self.assertEqual((3, 100, 130.0), (order["status"], order["trNumber"], order["trPrice"]))
        deal = self.items("/api/common/v1/transcation/todayOrder.html")[0]
        self.assertEqual((order["entrustOrderNo"], 100, 13000.0), (deal["orderNo"], deal["number"], deal["amount"]))
        self.assertAlmostEqual(before + 13000 - round(13000 * webservice_data.FEE_RATE, 2),
                               self.funds()["availableAmount"], places=2)

    def post(self, path, body):
        request = urllib.request.Request(self.base + path, data=body.encode("utf-8"))
        try:
            with urllib.request.urlopen(request, timeout=10) as reply:
                return reply.status, reply.read().decode("utf-8")
        except urllib.error.HTTPError as error:
            return error.code, error.read().decode("utf-8")

    def test_history_queries_filter_by_date_and_page(self):
        orders = self.items("/api/common/v1/trade/historyOrder.html", {"startTime": "", "endTime": "", "page": "1"})
        self.assertEqual(["WT00000004", "WT00000003"], [o["entrustOrderNo"] for o in orders])
        self.assertEqual([], self.items("/api/common/v1/trade/historyOrder.html",
                                        {"startTime": "", "endTime": "", "page": "2"}))
        self.assertEqual([], self.items("/api/common/v1/trade/historyOrder.html",
                                        {"startTime": "1999/01/01", "endTime": "1999/12/31", "page": "1"}))
        self.refused("/api/common/v1/fund/list.html", {"startTime": "昨天", "endTime": "", "page": "1"},
                     "日期格式错误")

    def test_withdrawal_waits_for_todays_deposits_and_lists_today(self):
        funds = self.funds()
        self.assertAlmostEqual(funds["availableAmount"] - 20000, funds["cashableAmount"], places=2)
        pay = webservice_routes.md5_upper("112233")
        self.refused("/api/member/v1/recharge/doCash.html",
                     {"amount": "%.2f" % (funds["cashableAmount"] + 1), "payPwd": pay}, "可提现金额不足")
        self.refused("/api/member/v1/recharge/doCash.html", {"amount": "10.00", "payPwd": "0" * 32}, "支付密码错误")
        self.ok("/api/member/v1/recharge/doCash.html", {"amount": "1000.00", "payPwd": pay})
        withdrawal = self.items("/api/common/v1/fund/cashTodayList.html")[0]
        self.assertEqual((1000.0, 2, 0, "处理中"), (withdrawal["amount"], withdrawal["type"], withdrawal["status"],
                                                    withdrawal["statusStr"]))
        self.assertEqual([20000.0], [f["amount"] for f in self.items("/api/common/v1/fund/rechargeTodayList.html")])

    def test_gateway_page_credits_the_signed_amount(self):
        digest = webservice_routes.md5_upper(webservice_routes.md5_upper("112233") + self.token)
        url = self.ok("/api/common/v1/recharge/IPS/toRecharge.html",
                      {"amount": "300.00", "payPwd": digest})["doRechargeUrl"]
        self.assertEqual(self.base + "/gateway/ips/pay.html", url)
        before = self.funds()["availableAmount"]
        query = webservice.signed_form({"amount": "300.00", "payPwd": digest}, self.token)
        with urllib.request.urlopen(url + "?" + urllib.parse.quote(query, safe="=&"), timeout=10) as reply:
            self.assertIn("充值成功", reply.read().decode("utf-8"))
        self.assertAlmostEqual(before + 300, self.funds()["availableAmount"], places=2)

    def test_sms_payments_take_two_steps(self):
        pay = webservice_routes.md5_upper("112233")
        before = self.funds()["availableAmount"]
        trade = self.ok("/api/common/v1/recharge/baofoo/doRecharge.html", {"amount": "500.00", "payPwd": pay})
        confirm = {"amount": "500.00", "tradeNo": trade["tradeNo"], "payPwd": pay, "smsCode": "000000",
                   "txnTime": trade["txnTime"]}
        self.refused("/api/common/v1/recharge/baofoo/doRechargeConfirm.html", confirm, "验证码错误")
        confirm["smsCode"] = "123456"
        self.ok("/api/common/v1/recharge/baofoo/doRechargeConfirm.html", confirm)
        order = self.ok("/api/common/v1/recharge/epay/realNameAuth.html",
                        {"phone": self.USER, "amount": "200.00", "payPwd": pay})
        self.ok("/api/common/v1/recharge/epay/doRechargeQianGateWay.html",
                {"phone": self.USER, "amount": "200.00", "merOrderNo": order["merOrderNo"], "payPwd": pay,
                 "smsCode": "123456", "txnTime": order["txnTime"]})
        self.assertAlmostEqual(before + 700, self.funds()["availableAmount"], places=2)

    def test_listing_orders_can_be_taken_and_cancelled(self):
        listed = self.ok("/api/common/v1/trade/listEntrust.html",
                         {"collectionCode": "100003", "num": "10", "price": "356.00", "listOrderType": "2",
                          "realNameType": "2"})["listOrderNo"]
        self.ok("/api/common/v1/trade/delistEntrust.html",
                {"collectionCode": "100003", "num": "10", "price": "356.00", "listOrderType": "2",
                 "listOrderNo": listed, "realNameType": "1"})
        cancel = {"collectionCode": "100003", "cancelOrderNo": listed, "listOrderType": "2"}
        self.ok("/api/common/v1/trade/delistCancel.html", cancel)
        self.refused("/api/common/v1/trade/delistCancel.html", cancel, "挂牌委托不存在")

    def test_purchase_application_freezes_money_with_cents(self):
        offers = {o["releaseSetId"]: o for o in self.ok("/api/common/v1/purchase/canPurchaseApplyList.html")["list"]}
        self.assertEqual({3001, 3002, 3003}, set(offers))
        self.ok("/api/common/v1/purchase/apply.html",
                {"collectionCode": "100101", "num": "50", "purchaseType": "1", "releaseId": "3001"})
        applied = self.items("/api/common/v1/purchase/stocksAssignQuery.html",
                             {"startTime": "", "endTime": "", "page": "1"})
        self.assertEqual([750.38, 1500.75], [a["frozeAmount"] for a in applied])
        for release, message in ((3002, "申购未开始"), (3003, "申购已结束")):
            self.refused("/api/common/v1/purchase/apply.html",
                         {"collectionCode": offers[release]["collectionCode"], "num": "100", "purchaseType": "1",
                          "releaseId": str(release)}, message)
        self.refused("/api/common/v1/purchase/apply.html",
                     {"collectionCode": "100101", "num": "5", "purchaseType": "1", "releaseId": "3001"},
                     "申购数量须在10到1000之间")

    def test_allotment_is_confirmed_once(self):
        self.assertEqual([1], [a["id"] for a in self.items("/api/common/v1/twoLevelRation/getAffirmList.html",
                                                            {"startTime": "", "endTime": "", "page": "1"})])
        self.ok("/api/common/v1/twoLevelRation/doAffirm.html", {"id": "1"})
        self.refused("/api/common/v1/twoLevelRation/doAffirmCancel.html", {"id": "1"}, "该配售已处理")
        history = self.items("/api/common/v1/twoLevelRation/queryAffirmList.html",
                             {"startTime": "", "endTime": "", "page": "1"})
        self.assertEqual(["已确认", "已确认"], [a["affirmStr"] for a in history])
        self.assertEqual([], self.items("/api/common/v1/twoLevelRation/getAffirmList.html",
                                        {"startTime": "", "endTime": "", "page": "1"}))

    def test_delivery_application_reserves_goods_until_cancelled(self):
        form = {"collectionCode": "100003", "contractPhone": "", "num": "20",
                "receiptPlace": "上海市浦东新区世纪大道100号交割中心", "takeDeliveryAddress": "",
                "takeDeliveryDate": "2030-01-05", "takeDeliveryMan": "", "takeDeliveryType": "2"}
        self.ok("/api/common/v1/extract/apply.html", form)
        delivery = self.items("/api/common/v1/extract/applyList.html", {"collectionCode": "100003"})[0]
        self.assertEqual(("2", 20, "待审核", "上海市浦东新区世纪大道100号交割中心"),
                         (delivery["extractType"], delivery["extractNumber"], delivery["statusStr"],
                          delivery["extractAddress"]))
        self.refused("/api/common/v1/extract/apply.html", dict(form, num="181"), "可提货数量不足")
        self.ok("/api/common/v1/extract/applyCancel.html", {"applyId": str(delivery["id"])})
        self.ok("/api/common/v1/extract/apply.html", dict(form, num="200"))
        self.refused("/api/common/v1/extract/apply.html", dict(form, receiptPlace="别处"), "请选择提货地点")

    def test_registered_user_logs_in_and_completes_the_account(self):
        tokens = self.ok("/api/open/v1/user/register.html",
                         {"userName": "13700137000", "pwd": webservice_routes.b64("secret1"), "brokerCode": "010",
                          "mediator": "M01001", "verifyCode": "123456"})
        login = self.ok("/api/open/v1/user/login.html",
                        {"userName": "13700137000", "pwd": webservice_routes.md5_upper("secret1")})
        self.assertFalse(login["kanpeki"])
        self.token = tokens["oauthToken"]
        perfect = dict(webservice_routes.EXAMPLES[12][2])
        self.ok("/api/common/v1/user/perfect.html", perfect)
        info = self.ok("/api/common/v1/account/userInfo.html")
        self.assertEqual((True, "张三", "ICBC", 1), (info["kanpeki"], info["realName"], info["bankCode"],
                                                      info["status"]))
        self.assertTrue(info["idPic"].startswith("/static/pic/"))

    def test_password_changes_take_effect(self):
        b64 = webservice_routes.b64
        self.refused("/api/common/v1/account/modifyPwd.html",
                     {"pwd": webservice_routes.md5_upper("wrong"), "newPwd": b64("abcdef")}, "原密码错误")
        self.ok("/api/common/v1/account/modifyPwd.html",
                {"pwd": webservice_routes.md5_upper("123456"), "newPwd": b64("abcdef")})
        self.ok("/api/open/v1/user/login.html", {"userName": self.USER, "pwd": webservice_routes.md5_upper("abcdef")})
        self.ok("/api/common/v1/account/sms/loginModifyPayPwd.html",
                {"phone": self.USER, "smsCode": "123456", "newPayPwd": b64("654321"), "sendFlag": "2"})
        self.refused("/api/common/v1/account/sms/loginModifyPayPwd.html",
                     {"phone": "13900139000", "smsCode": "123456", "newPayPwd": b64("654321"), "sendFlag": "2"},
                     "手机号码与账户不符")
        self.ok("/api/member/v1/recharge/doRecharge.html",
                {"amount": "1.00", "payPwd": webservice_routes.md5_upper("654321")})

    def test_lookup_lists(self):
        brokers = self.ok("/api/open/v1/user/getBrokerList.html")["list"]
        self.assertEqual(["008", "010", "012"], [b["brokerNumber"] for b in brokers])
        self.assertEqual({"李娜": "M00801", "王强": "M00802"},
                         {m["mediatorName"]: m["mediatorNo"] for m in
                          self.ok("/api/open/v1/user/getMediatorList.html", {"brokerNumber": "008"})["list"]})
        self.assertEqual([], self.ok("/api/common/v1/cash/area/cityList.html", {"province": "火星"})["list"])
        friends = self.ok("/api/common/v1/account/myFriends.html")["list"]
        self.assertEqual(["周七"], [f["realName"] for f in friends[0]["twoLevellist"]])
        self.assertEqual(1, len(self.ok("/api/common/v1/account/getTranstactionTips.html")["transactionInfo"]))

    def test_corpus_holds_a_reply_of_every_example(self):
        with tempfile.TemporaryDirectory() as directory:
            self.assertEqual(0, webservice.write_corpus(directory))
            self.assertEqual(len(webservice_routes.EXAMPLES) + 3, len(os.listdir(directory)))
