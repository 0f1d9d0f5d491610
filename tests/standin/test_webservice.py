"""Tests of the stand-in web service: it must read forms and check
signatures exactly as the real service does, or the client's loopback tests
prove nothing."""

import hashlib
import json
import threading
import unittest
import urllib.error
import urllib.request

import webservice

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
