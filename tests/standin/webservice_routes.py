"""The operations of the stand-in web service, one function per path.

Each takes the service and the request (its path, its form as the service
reads it and the session's user name) and returns the reply envelope. A
Refusal raised by a rule of webservice_data.py becomes a failure envelope
with its code and message. EXAMPLES holds one valid form per operation; the
stand-in's tests and the fuzzing corpus use them.
"""

import base64
import time
from dataclasses import dataclass

import webservice_data as data
from webservice_data import (BUY, DEPOSIT, GOODS, SELL, SUCCESS, WITHDRAWAL, Application, Delivery, FundFlow,
                             Order, Refusal, cents, date_text, in_range, md5_upper, page_of, parse_date)


def envelope(code: int, message: str = "", payload=None) -> dict:
    reply = {"resCode": code, "resMsg": message}
    if payload is not None:
        reply["resData"] = payload
    return reply


def success(message: str = "", payload=None) -> dict:
    return envelope(SUCCESS, message, payload)


def listing(records) -> dict:
    return success("", {"list": list(records)})


@dataclass
class Route:
    handler: object
    needs_session: bool = False


ROUTES = {}


def route(path: str, needs_session: bool = True):
    """Registers an operation; every path outside "/api/open/" needs a session."""
    def register(handler):
        ROUTES[path] = Route(handler, needs_session and not path.startswith("/api/open/"))
        return handler
    return register


# ---------------------------------------------------------------- form fields

def text(form: dict, key: str) -> str:
    return form.get(key, "")


def integer(form: dict, key: str) -> int:
    try:
        return int(form.get(key, ""))
    except ValueError:
        raise Refusal(f"参数错误：{key}", data.FAIL_PARAMETERS) from None


def amount(form: dict, key: str = "amount") -> float:
    try:
        value = float(form.get(key, ""))
    except ValueError:
        raise Refusal(f"参数错误：{key}", data.FAIL_PARAMETERS) from None
    if not value > 0:
        raise Refusal("金额必须大于0")
    return cents(value)


def date_range(form: dict):
    start = parse_date(text(form, "startTime"))
    end = parse_date(text(form, "endTime"))
    if start is None or end is None:
        raise Refusal("日期格式错误", data.FAIL_PARAMETERS)
    return start, end


def page(form: dict) -> int:
    return integer(form, "page") if "page" in form else 1


def new_password(form: dict, key: str) -> str:
    password = data.decode_base64_text(text(form, key))
    if not password or not 6 <= len(password) <= 20:
        raise Refusal("新密码须为6到20位")
    return password


def new_pay_password(form: dict, key: str) -> str:
    password = data.decode_base64_text(text(form, key))
    if password is None or len(password) != 6 or not password.isdigit():
        raise Refusal("支付密码须为6位数字")
    return password


def sms_code(form: dict) -> None:
    if text(form, "smsCode") != data.SMS_CODE:
        raise Refusal("验证码错误", data.FAIL_SMS_CODE)


def goods_code(form: dict) -> str:
    code = text(form, "collectionCode")
    if code not in GOODS:
        raise Refusal("商品代码不存在")
    return code


def picture(form: dict, key: str) -> str:
    """Where the service keeps a picture sent in the form ("" for none)."""
    value = text(form, key)
    if not value:
        return ""
    if data.decode_base64_bytes(value) is None:
        raise Refusal("图片格式错误")
    return f"/static/pic/{data.md5_upper(value)[:16].lower()}.jpg"


# ---------------------------------------------------------------- open

@route("/api/open/v1/user/login.html")
def login(service, request):
    user, account = service.account_named(text(request.form, "userName"))
    if account is None or text(request.form, "pwd") != md5_upper(account.password):
        return envelope(data.FAIL_LOGIN, "用户名或密码错误")
    token, refresh = service.log_in(user)
    return success("登录成功", {
        "kanpeki": account.kanpeki,
        "tokenInfo": {"oauthToken": token, "refreshToken": refresh},
        "bussinessAccount": account.bussinessAccount,
        "mobilePhone": account.mobilePhone,
        "realName": account.realName,
        "updatePwdFlag": account.updatePwdFlag,
        "needRisk": account.needRisk,
    })


@route("/api/open/v1/user/register.html")
def register(service, request):
    form = request.form
    name = text(form, "userName")
    if not (len(name) == 11 and name.isdigit()):
        raise Refusal("手机号码格式错误")
    if name in service.accounts:
        raise Refusal("该手机号已注册")
    sms_code({"smsCode": text(form, "verifyCode")})
    if text(form, "brokerCode") not in data.BROKERS:
        raise Refusal("经纪会员不存在")
    password = new_password(form, "pwd")
    service.accounts[name] = data.Account(password=password, mobilePhone=name, kanpeki=False, needRisk=True,
                                          bussinessAccount=f"8{service.numbers.take_id():09d}")
    token, refresh = service.open_session(name)
    return success("注册成功", {"oauthToken": token, "refreshToken": refresh})


@route("/api/open/v1/user/getRegisterCode.html")
def register_code(service, request):
    phone = text(request.form, "phone")
    if not (len(phone) == 11 and phone.isdigit()):
        raise Refusal("手机号码格式错误")
    if phone in service.accounts:
        raise Refusal("该手机号已注册")
    return success("验证码已发送")


@route("/api/open/v1/user/getBrokerList.html")
def broker_list(service, request):
    return listing({"brokerNumber": number, "brokerName": name} for number, (name, _) in data.BROKERS.items())


@route("/api/open/v1/user/getMediatorList.html")
def mediator_list(service, request):
    _, mediators = data.BROKERS.get(text(request.form, "brokerNumber"), ("", []))
    return listing({"mediatorName": name, "mediatorNo": number} for name, number in mediators)


@route("/api/open/v1/basic/clients.html")
def client_version(service, request):
    return success("", {"windows": dict(service.version)})


@route("/api/open/v1/basic/config.html")
def server_config(service, request):
    return success("", {
        "qservers": [{"name": "行情服务器一", "address": service.quote_server}],
        "tservers": [{"name": "交易服务器一", "url": service.base_url}],
    })


@route("/api/open/v1/basic/notices.html")
def notices(service, request):
    titles = ["关于春节休市安排的公告", "关于新品“清乾隆粉彩瓷盘”申购的公告", "关于调整交易服务费的通知"]
    return listing({"title": title, "url": f"{service.base_url}/static/notice/{index}.html"}
                   for index, title in enumerate(titles, 1))


@route("/api/open/v1/basic/bank.html")
def bank_list(service, request):
    return listing({"bankCode": code, "bankName": name} for code, name in data.BANKS)


@route("/api/open/v1/account/sendModifyPwdPhoneCode.html")
def send_reset_code(service, request):
    integer(request.form, "sendFlag")
    if service.account_by_phone(text(request.form, "phone")) is None:
        raise Refusal("该手机号未注册")
    return success("验证码已发送")


@route("/api/open/v1/account/sms/modifyPwd.html")
def reset_password(service, request):
    account = service.account_by_phone(text(request.form, "phone"))
    if account is None:
        raise Refusal("该手机号未注册")
    sms_code(request.form)
    account.password = new_password(request.form, "newPwd")
    return success("密码重置成功")


# ---------------------------------------------------------------- account

@route("/api/common/v1/account/userInfo.html")
def user_info(service, request):
    account = service.account(request)
    info = {key: getattr(account, key) for key in (
        "kanpeki", "realName", "address", "area", "bankCode", "bankNo", "bankPic", "branch", "city", "email",
        "idNo", "idPic", "province", "zipCode", "needRisk")}
    info.update(status=1 if account.kanpeki else 0, statusStr="正常" if account.kanpeki else "资料未完善")
    if account.riskLevel:
        info["riskLevel"] = account.riskLevel
    return success("", info)


def complete_account(service, request, extra_pictures: bool):
    account = service.account(request)
    form = request.form
    if not text(form, "realName"):
        raise Refusal("请填写真实姓名")
    if len(text(form, "idNo")) not in (15, 18):
        raise Refusal("身份证号码格式错误")
    bank_details(form)
    pay_password = new_pay_password(form, "payPwd")
    pictures = {"idPic": picture(form, "idPic"), "bankPic": picture(form, "bankPic")}
    if extra_pictures:
        picture(form, "idBackPic")
        picture(form, "idHandPic")
    for key in ("realName", "idNo", "bankCode", "bankNo", "branch", "zipCode", "province", "city", "area",
                "address", "email"):
        setattr(account, key, text(form, key))
    account.idPic = pictures["idPic"] or account.idPic
    account.bankPic = pictures["bankPic"] or account.bankPic
    account.payPassword = pay_password
    account.kanpeki = True
    return success("资料提交成功")


def bank_details(form: dict) -> None:
    if text(form, "bankCode") not in dict(data.BANKS):
        raise Refusal("开户银行不存在")
    number = text(form, "bankNo")
    if not (12 <= len(number) <= 19 and number.isdigit()):
        raise Refusal("银行卡号格式错误")


@route("/api/common/v1/user/perfect.html")
def perfect(service, request):
    return complete_account(service, request, extra_pictures=True)


@route("/api/common/v1/user/perfectInfor.html")
def perfect_infor(service, request):
    return complete_account(service, request, extra_pictures=False)


@route("/api/common/v1/account/doUpdateBankCard.html")
def update_bank_card(service, request):
    account = service.account(request)
    form = request.form
    bank_details(form)
    account.bankCode, account.bankNo, account.branch = text(form, "bankCode"), text(form, "bankNo"), \
        text(form, "branch")
    account.bankPic = picture(form, "bankCardPic") or account.bankPic
    return success("银行卡变更成功")


@route("/api/common/v1/account/modifyPwd.html")
def modify_password(service, request):
    account = service.account(request)
    if text(request.form, "pwd") != md5_upper(account.password):
        raise Refusal("原密码错误")
    account.password = new_password(request.form, "newPwd")
    return success("密码修改成功")


@route("/api/common/v1/account/modifyPayPwd.html")
def modify_pay_password(service, request):
    account = service.account(request)
    if not account.payPassword or text(request.form, "pwd") != md5_upper(account.payPassword):
        raise Refusal("原支付密码错误")
    account.payPassword = new_pay_password(request.form, "newPayPwd")
    return success("支付密码修改成功")


@route("/api/common/v1/account/sendLoginModifyPwdSmsCode.html")
def send_account_code(service, request):
    if integer(request.form, "sendFlag") not in (1, 2):
        raise Refusal("参数错误：sendFlag", data.FAIL_PARAMETERS)
    phone = service.account(request).mobilePhone
    return success(f"验证码已发送至尾号{phone[-4:]}的手机")


@route("/api/common/v1/account/sms/loginModifyPwd.html")
def sms_modify_password(service, request):
    account = service.account(request)
    sms_code(request.form)
    account.password = new_password(request.form, "newPwd")
    return success("密码修改成功")


@route("/api/common/v1/account/sms/loginModifyPayPwd.html")
def sms_modify_pay_password(service, request):
    account = service.account(request)
    form = request.form
    if "phone" in form and text(form, "phone") != account.mobilePhone:
        raise Refusal("手机号码与账户不符")
    sms_code(form)
    account.payPassword = new_pay_password(form, "newPayPwd")
    return success("支付密码修改成功")


@route("/api/common/v1/account/myFriends.html")
def my_friends(service, request):
    return listing(friend.record() for friend in service.account(request).friends)


@route("/api/common/v1/account/mallToken.html")
def mall_token(service, request):
    service.account(request)
    return success("", {"mallToken": data.new_token()})


def spend_points(account, points: float) -> None:
    if points > account.points + 1e-9:
        raise Refusal("积分不足")
    account.points = cents(account.points - points)


@route("/api/shop/v1/gold/exchangeGold.html")
def exchange_gold(service, request):
    spend_points(service.account(request), amount(request.form, "integral"))
    return success("积分转出成功")


@route("/api/common/v1/account/pointExchange.html")
def point_exchange(service, request):
    account = service.account(request)
    account.check_pay_password(text(request.form, "payPwd"))
    if not text(request.form, "shopAccount"):
        raise Refusal("请填写商城账号")
    spend_points(account, amount(request.form, "point"))
    return success("积分转出成功")


@route("/api/common/v1/account/getTranstactionTips.html")
def transaction_tips(service, request):
    deals = [deal for deal in service.account(request).deals if deal.orderType == BUY]
    return success("", {"transactionInfo": [
        {"transactionNo": deal.transcationOrderNo, "collectionCode": deal.collectionCode,
         "amount": cents(deal.number * deal.price), "price": deal.price, "number": deal.number}
        for deal in deals]})


# ---------------------------------------------------------------- trading

@route("/api/common/v1/trade/entrust.html")
def entrust(service, request):
    account = service.account(request)
    form = request.form
    code = goods_code(form)
    number = integer(form, "num")
    price = amount(form, "price")
    side = integer(form, "orderType")
    if number < 1:
        raise Refusal("委托数量错误")
    order = Order(service.numbers.take("WT"), code, side, number, price, service.now())
    order.fee = cents(number * price * data.FEE_RATE)
    if side == BUY:
        order.frozeAmount = cents(number * price + order.fee)
        account.take_money(order.frozeAmount)
    elif side == SELL:
        account.reserve_goods(code, number, "可卖数量不足")
    else:
        raise Refusal("委托类型错误")
    account.orders.append(order)
    return success("委托成功", {"entrustOrderNo": order.entrustOrderNo})


@route("/api/common/v1/trade/cancel.html")
def cancel_order(service, request):
    account = service.account(request)
    number = text(request.form, "cancelOrderNo")
    order = next((o for o in account.orders if o.entrustOrderNo == number), None)
    if order is None or order.collectionCode != text(request.form, "collectionCode"):
        raise Refusal("委托不存在")
    if not order.open():
        raise Refusal("该委托不可撤销")
    account.cancel(order)
    return success("撤单成功")


def today_orders(service, account):
    today = date_text(service.now())
    return [order for order in account.orders if date_text(order.placed) == today]


def newest_first(records, when):
    return sorted(records, key=when, reverse=True)


@route("/api/common/v1/trade/canCancelOrder.html")
def cancellable_orders(service, request):
    orders = [order for order in today_orders(service, service.account(request)) if order.open()]
    return listing(order.record() for order in page_of(newest_first(orders, lambda o: o.placed),
                                                           page(request.form)))


@route("/api/common/v1/trade/todayOrder.html")
def orders_of_today(service, request):
    orders = today_orders(service, service.account(request))
    return listing(order.record() for order in page_of(newest_first(orders, lambda o: o.placed),
                                                           page(request.form)))


@route("/api/common/v1/trade/historyOrder.html")
def order_history(service, request):
    start, end = date_range(request.form)
    today = date_text(service.now())
    orders = [order for order in service.account(request).orders
              if date_text(order.placed) < today and in_range(date_text(order.placed), start, end)]
    return listing(order.record() for order in page_of(newest_first(orders, lambda o: o.placed),
                                                           page(request.form)))


@route("/api/common/v1/transcation/todayOrder.html")
def deals_of_today(service, request):
    today = date_text(service.now())
    deals = [deal for deal in service.account(request).deals if date_text(deal.done) == today]
    return listing(deal.record() for deal in page_of(newest_first(deals, lambda d: d.done), page(request.form)))


@route("/api/common/v1/transcation/historyOrder.html")
def deal_history(service, request):
    start, end = date_range(request.form)
    today = date_text(service.now())
    deals = [deal for deal in service.account(request).deals
             if date_text(deal.done) < today and in_range(date_text(deal.done), start, end)]
    return listing(deal.record() for deal in page_of(newest_first(deals, lambda d: d.done), page(request.form)))


@route("/api/common/v1/account/cash.html")
def cash(service, request):
    return success("", service.account(request).funds(service.now()))


@route("/api/common/v1/account/stocks.html")
def stocks(service, request):
    holdings = service.account(request).holdings
    return listing(holdings[code].record() for code in sorted(holdings) if holdings[code].number > 0)


@route("/api/common/v1/trade/listEntrust.html")
def list_entrust(service, request):
    account = service.account(request)
    form = request.form
    goods_code(form)
    amount(form, "price")
    if integer(form, "num") < 1 or integer(form, "listOrderType") not in (BUY, SELL):
        raise Refusal("挂牌参数错误")
    if text(form, "realNameType") not in ("1", "2"):
        raise Refusal("参数错误：realNameType", data.FAIL_PARAMETERS)
    number = service.numbers.take("GP")
    account.listed[number] = dict(form)
    return success("挂牌成功", {"listOrderNo": number})


@route("/api/common/v1/trade/delistEntrust.html")
def delist_entrust(service, request):
    form = request.form
    goods_code(form)
    amount(form, "price")
    integer(form, "num")
    integer(form, "realNameType")
    if not service.listed_order(text(form, "listOrderNo")):
        raise Refusal("挂牌委托不存在")
    return success("摘牌成功")


@route("/api/common/v1/trade/delistCancel.html")
def delist_cancel(service, request):
    account = service.account(request)
    integer(request.form, "listOrderType")
    if account.listed.pop(text(request.form, "cancelOrderNo"), None) is None:
        raise Refusal("挂牌委托不存在")
    return success("撤销成功")


# ---------------------------------------------------------------- funds

@route("/api/member/v1/recharge/bankList.html")
def recharge_banks(service, request):
    account = service.account(request)
    if not account.bankNo:
        return listing([])
    return listing([{"bankCode": account.bankCode, "bankName": dict(data.BANKS).get(account.bankCode, ""),
                     "bankNo": account.bankNo}])


def withdraw(service, account, form) -> dict:
    account.check_pay_password(text(form, "payPwd"))
    money = amount(form)
    if not account.bankNo:
        raise Refusal("请先绑定银行卡")
    if money > account.cashable(service.now()) + 1e-9:
        raise Refusal("可提现金额不足")
    account.take_money(money)
    account.flows.append(FundFlow(service.numbers.take("TX"), WITHDRAWAL, money, service.now(), status=0))
    return success("提现申请已提交")


def deposit(service, account, money: float) -> None:
    account.available = cents(account.available + money)
    account.flows.append(FundFlow(service.numbers.take("CZ"), DEPOSIT, money, service.now()))


@route("/api/member/v1/recharge/doCash.html")
def do_cash(service, request):
    return withdraw(service, service.account(request), request.form)


@route("/api/common/v1/cash/epay/numberPaid.html")
def epay_number_paid(service, request):
    return withdraw(service, service.account(request), request.form)


@route("/api/member/v1/recharge/doRecharge.html")
def do_recharge(service, request):
    account = service.account(request)
    account.check_pay_password(text(request.form, "payPwd"))
    deposit(service, account, amount(request.form))
    return success("入金成功")


@route("/api/common/v1/recharge/IPS/toRecharge.html")
def ips_to_recharge(service, request):
    account = service.account(request)
    amount(request.form)
    check_gateway_digest(account, request.form, request.token)
    return success("", {"doRechargeUrl": f"{service.base_url}{GATEWAY_PAGE}"})


# The payment page the IPS gateway answers with; the client opens it in the
# browser with the signed amount and digest, and the stand-in credits them.
GATEWAY_PAGE = "/gateway/ips/pay.html"
GOPAY_PAGE = "/api/common/v1/recharge/gopay/doRecharge.html"


def check_gateway_digest(account, form: dict, token: str) -> None:
    if not account.payPassword or text(form, "payPwd") != md5_upper(md5_upper(account.payPassword) + token):
        raise Refusal("支付密码错误", data.FAIL_PAY_PASSWORD)


def gateway_payment(service, form: dict) -> dict:
    """A gateway page opened in the browser: credits the amount."""
    token = text(form, "oauthToken")
    account = service.accounts.get(service.session_user(token))
    if account is None:
        raise Refusal("登录已失效，请重新登录", data.SESSION_LOST)
    check_gateway_digest(account, form, token)
    deposit(service, account, amount(form))
    return success("充值成功")


@route("/api/common/v1/recharge/baofoo/doRecharge.html")
def baofoo_recharge(service, request):
    account = service.account(request)
    account.check_pay_password(text(request.form, "payPwd"))
    money = amount(request.form)
    trade = service.numbers.take("BF")
    txn_time = time.strftime("%Y%m%d%H%M%S", time.localtime(service.now()))
    service.payments[trade] = (request.user, money, txn_time)
    return success("验证码已发送", {"tradeNo": trade, "txnTime": txn_time})


@route("/api/common/v1/recharge/baofoo/doRechargeConfirm.html")
def baofoo_confirm(service, request):
    account = service.account(request)
    form = request.form
    account.check_pay_password(text(form, "payPwd"))
    confirm_payment(service, request, text(form, "tradeNo"))
    return success("充值成功")


def confirm_payment(service, request, number: str) -> None:
    form = request.form
    payment = service.payments.get(number)
    if payment is None or payment[0] != request.user:
        raise Refusal("支付订单不存在")
    _, money, txn_time = payment
    if amount(form) != money or text(form, "txnTime") != txn_time:
        raise Refusal("支付订单信息不符")
    sms_code(form)
    del service.payments[number]
    deposit(service, service.account(request), money)


@route("/api/common/v1/recharge/epay/realNameAuth.html")
def epay_auth(service, request):
    account = service.account(request)
    account.check_pay_password(text(request.form, "payPwd"))
    if text(request.form, "phone") != account.mobilePhone:
        raise Refusal("手机号码与账户不符")
    money = amount(request.form)
    order = service.numbers.take("EP")
    txn_time = time.strftime("%Y%m%d%H%M%S", time.localtime(service.now()))
    service.payments[order] = (request.user, money, txn_time)
    return success("验证码已发送", {"merOrderNo": order, "txnTime": txn_time})


@route("/api/common/v1/recharge/epay/doRechargeQianGateWay.html")
def epay_recharge(service, request):
    account = service.account(request)
    account.check_pay_password(text(request.form, "payPwd"))
    confirm_payment(service, request, text(request.form, "merOrderNo"))
    return success("充值成功")


@route("/api/common/v1/cash/area/provinceList.html")
def province_list(service, request):
    return listing({"province": province} for province in data.AREAS)


@route("/api/common/v1/cash/area/cityList.html")
def city_list(service, request):
    cities = data.AREAS.get(text(request.form, "province"), [])
    return listing({"cityName": name, "cityCode": code} for name, code in cities)


def flows_page(service, request, kind: int):
    today = date_text(service.now())
    flows = [flow for flow in service.account(request).flows
             if flow.type == kind and date_text(flow.added) == today]
    return listing(flow.record() for flow in page_of(newest_first(flows, lambda f: f.added), page(request.form)))


@route("/api/common/v1/fund/rechargeTodayList.html")
def deposits_of_today(service, request):
    return flows_page(service, request, DEPOSIT)


@route("/api/common/v1/fund/cashTodayList.html")
def withdrawals_of_today(service, request):
    return flows_page(service, request, WITHDRAWAL)


@route("/api/common/v1/fund/list.html")
def fund_list(service, request):
    start, end = date_range(request.form)
    flows = [flow for flow in service.account(request).flows if in_range(date_text(flow.added), start, end)]
    return listing(flow.record() for flow in page_of(newest_first(flows, lambda f: f.added), page(request.form)))


# ---------------------------------------------------------------- pre-purchase and allotment

@route("/api/common/v1/purchase/apply.html")
def purchase_apply(service, request):
    if "purchaseId" in request.form:
        return purchase_by_id(service, request)
    account = service.account(request)
    form = request.form
    release = integer(form, "releaseId")
    offer = next((o for o in service.listings
                  if o.releaseSetId == release and o.collectionCode == text(form, "collectionCode")), None)
    if offer is None:
        raise Refusal("申购商品不存在")
    now = service.now()
    if now < offer.start:
        raise Refusal("申购未开始")
    if now > offer.end:
        raise Refusal("申购已结束")
    number = integer(form, "num")
    if not offer.purchaseNumMin <= number <= offer.purchaseNumMax:
        raise Refusal(f"申购数量须在{offer.purchaseNumMin}到{offer.purchaseNumMax}之间")
    frozen = cents(number * offer.purchasePrice * (1 + offer.purchaseFeeRatio / 100))
    account.take_money(frozen)
    purchase_id = service.numbers.take_id()
    account.applications.append(Application(purchase_id, f"SG{purchase_id:08d}", offer.collectionCode,
                                            offer.collectionQuoteName, number, offer.purchasePrice, frozen, now,
                                            type=integer(form, "purchaseType")))
    return success("申购成功")


def purchase_by_id(service, request):
    """type 2 withdraws an application that is still reported; any other
    type confirms it as it stands."""
    account = service.account(request)
    purchase_id = integer(request.form, "purchaseId")
    application = next((a for a in account.applications if a.purchaseId == purchase_id), None)
    if application is None:
        raise Refusal("申购记录不存在")
    if integer(request.form, "type") == 2:
        if application.status != 1:
            raise Refusal("该申购不可撤销")
        application.status = 6
        account.available = cents(account.available + application.frozeAmount)
    return success("操作成功")


@route("/api/common/v1/purchase/canPurchaseApplyList.html")
def purchase_offers(service, request):
    return listing(offer.record() for offer in service.listings)


@route("/api/common/v1/purchase/stocksAssignQuery.html")
def purchase_applications(service, request):
    start, end = date_range(request.form)
    applications = [a for a in service.account(request).applications if in_range(date_text(a.applied), start, end)]
    return listing(a.record() for a in page_of(newest_first(applications, lambda a: a.applied), page(request.form)))


@route("/api/common/v1/purchase/requestResult.html")
def purchase_results(service, request):
    start, end = date_range(request.form)
    results = [r for r in service.account(request).results if in_range(date_text(r.applied), start, end)]
    return listing(r.record() for r in page_of(newest_first(results, lambda r: r.applied), page(request.form)))


def allotments_page(service, request, pending_only: bool):
    start, end = date_range(request.form)
    allotments = [a for a in service.account(request).allotments
                  if (a.isaffirm == 0 or not pending_only) and in_range(date_text(a.operated), start, end)]
    return listing(a.record() for a in page_of(allotments, page(request.form)))


@route("/api/common/v1/twoLevelRation/getAffirmList.html")
def allotments_to_confirm(service, request):
    return allotments_page(service, request, pending_only=True)


@route("/api/common/v1/twoLevelRation/queryAffirmList.html")
def allotment_history(service, request):
    return allotments_page(service, request, pending_only=False)


def pending_allotment(service, request):
    account = service.account(request)
    allotment_id = integer(request.form, "id")
    allotment = next((a for a in account.allotments if a.id == allotment_id), None)
    if allotment is None:
        raise Refusal("配售记录不存在")
    if allotment.isaffirm != 0:
        raise Refusal("该配售已处理")
    return account, allotment


@route("/api/common/v1/twoLevelRation/doAffirm.html")
def confirm_allotment(service, request):
    account, allotment = pending_allotment(service, request)
    account.take_money(allotment.amount() + allotment.fee())
    account.add_goods(allotment.collectionCode, allotment.rationNum, allotment.rationPrice)
    allotment.isaffirm = 1
    allotment.operated = service.now()
    return success("配售确认成功")


@route("/api/common/v1/twoLevelRation/doAffirmCancel.html")
def give_up_allotment(service, request):
    _, allotment = pending_allotment(service, request)
    allotment.isaffirm = 2
    allotment.operated = service.now()
    return success("已放弃配售")


# ---------------------------------------------------------------- delivery

@route("/api/common/v1/extract/apply.html")
def extract_apply(service, request):
    account = service.account(request)
    form = request.form
    code = goods_code(form)
    number = integer(form, "num")
    kind = integer(form, "takeDeliveryType")
    if number < 1:
        raise Refusal("提货数量错误")
    if "transactionNo" in form and not any(deal.transcationOrderNo == text(form, "transactionNo")
                                           and deal.collectionCode == code for deal in account.deals):
        raise Refusal("成交记录不存在")
    if kind == 1:
        for key, message in (("takeDeliveryAddress", "请填写邮寄地址"), ("contractPhone", "请填写联系电话"),
                             ("takeDeliveryMan", "请填写收货人")):
            if not text(form, key):
                raise Refusal(message)
        address = text(form, "takeDeliveryAddress")
    elif kind == 2:
        address = text(form, "receiptPlace")
        if address not in data.PICKUP_ADDRESSES:
            raise Refusal("请选择提货地点")
    else:
        raise Refusal("提货方式错误")
    account.reserve_goods(code, number, "可提货数量不足")
    delivery_id = service.numbers.take_id()
    account.deliveries.append(Delivery(delivery_id, f"TH{delivery_id:08d}", code, kind, number, address,
                                       text(form, "takeDeliveryDate"), text(form, "takeDeliveryMan"),
                                       service.now()))
    return success("提货申请已提交")


@route("/api/common/v1/extract/applyCancel.html")
def extract_cancel(service, request):
    account = service.account(request)
    apply_id = integer(request.form, "applyId")
    delivery = next((d for d in account.deliveries if d.id == apply_id), None)
    if delivery is None:
        raise Refusal("提货申请不存在")
    if delivery.status != 1:
        raise Refusal("该提货申请不可撤销")
    delivery.status = 4
    account.release_goods(delivery.collectionCode, delivery.extractNumber)
    return success("提货申请已撤销")


@route("/api/common/v1/extract/applyList.html")
def extract_list(service, request):
    code = text(request.form, "collectionCode")
    deliveries = [d for d in service.account(request).deliveries if not code or d.collectionCode == code]
    return listing(d.record() for d in newest_first(deliveries, lambda d: d.applied))


@route("/api/common/v1/extract/addressList.html")
def extract_addresses(service, request):
    service.account(request)
    return listing({"address": address} for address in data.PICKUP_ADDRESSES)


# ---------------------------------------------------------------- examples

def b64(text_value: str) -> str:
    """A password as the client encodes it: base64 with OpenSSL's line feeds."""
    return base64.encodebytes(text_value.encode("utf-8")).decode("ascii")


def gateway_digest(token: str) -> str:
    return md5_upper(md5_upper("112233") + token)


def example_form(form: dict, token: str) -> dict:
    """An example's form for a session: values that depend on the session
    token are functions of it."""
    return {key: value(token) if callable(value) else value for key, value in form.items()}


# One form per operation that the default user "13800138000" may send to
# the stand-in as it starts (session parameters aside): (name, path, form).
EXAMPLES = [
    ("login", "/api/open/v1/user/login.html", {"userName": "13800138000", "pwd": md5_upper("123456")}),
    ("register", "/api/open/v1/user/register.html",
     {"userName": "13700137000", "pwd": b64("abc123"), "brokerCode": "008", "mediator": "M00801",
      "verifyCode": "123456"}),
    ("register_code", "/api/open/v1/user/getRegisterCode.html", {"phone": "13700137000"}),
    ("brokers", "/api/open/v1/user/getBrokerList.html", {}),
    ("mediators", "/api/open/v1/user/getMediatorList.html", {"brokerNumber": "008"}),
    ("version", "/api/open/v1/basic/clients.html", {}),
    ("config", "/api/open/v1/basic/config.html", {}),
    ("notices", "/api/open/v1/basic/notices.html", {}),
    ("banks", "/api/open/v1/basic/bank.html", {}),
    ("reset_code", "/api/open/v1/account/sendModifyPwdPhoneCode.html", {"sendFlag": "1", "phone": "13800138000"}),
    ("reset_password", "/api/open/v1/account/sms/modifyPwd.html",
     {"phone": "13800138000", "smsCode": "123456", "newPwd": b64("123456"), "sendFlag": "1"}),
    ("user_info", "/api/common/v1/account/userInfo.html", {}),
    ("perfect", "/api/common/v1/user/perfect.html",
     {"realName": "张三", "idNo": "110101198001010011", "bankCode": "ICBC", "bankNo": "6222020200112233445",
      "branch": "北京朝阳支行", "zipCode": "100022", "province": "北京市", "city": "北京市", "area": "朝阳区",
      "address": "建国路88号", "email": "zhangsan@example.com", "payPwd": b64("112233"), "bankPic": "",
      "idPic": "%2f9j%2f4AAQ%0a", "idBackPic": "", "idHandPic": ""}),
    ("perfect_infor", "/api/common/v1/user/perfectInfor.html",
     {"realName": "张三", "idNo": "110101198001010011", "bankCode": "ICBC", "bankNo": "6222020200112233445",
      "branch": "北京朝阳支行", "zipCode": "100022", "province": "北京市", "city": "北京市", "area": "朝阳区",
      "address": "建国路88号", "email": "zhangsan@example.com", "payPwd": b64("112233"), "bankPic": "",
      "idPic": ""}),
    ("update_bank_card", "/api/common/v1/account/doUpdateBankCard.html",
     {"bankCode": "CMB", "branch": "北京分行营业部", "bankNo": "6225880112345678"}),
    ("modify_password", "/api/common/v1/account/modifyPwd.html", {"pwd": md5_upper("123456"), "newPwd": b64("123456")}),
    ("modify_pay_password", "/api/common/v1/account/modifyPayPwd.html",
     {"pwd": md5_upper("112233"), "newPayPwd": b64("112233")}),
    ("account_code", "/api/common/v1/account/sendLoginModifyPwdSmsCode.html", {"sendFlag": "2"}),
    ("sms_password", "/api/common/v1/account/sms/loginModifyPwd.html", {"smsCode": "123456", "newPwd": b64("123456")}),
    ("sms_pay_password", "/api/common/v1/account/sms/loginModifyPayPwd.html",
     {"smsCode": "123456", "newPayPwd": b64("112233")}),
    ("friends", "/api/common/v1/account/myFriends.html", {}),
    ("mall_token", "/api/common/v1/account/mallToken.html", {}),
    ("exchange_gold", "/api/shop/v1/gold/exchangeGold.html", {"integral": "100.00"}),
    ("point_exchange", "/api/common/v1/account/pointExchange.html",
     {"point": "50.00", "shopAccount": "zhangsan", "payPwd": md5_upper("112233")}),
    ("transaction_tips", "/api/common/v1/account/getTranstactionTips.html", {}),
    ("entrust", "/api/common/v1/trade/entrust.html",
     {"collectionCode": "100001", "num": "100", "price": "128.50", "orderType": "1"}),
    ("cancel", "/api/common/v1/trade/cancel.html", {"cancelOrderNo": "WT00000001", "collectionCode": "100002"}),
    ("cancellable", "/api/common/v1/trade/canCancelOrder.html", {"page": "1"}),
    ("today_orders", "/api/common/v1/trade/todayOrder.html", {"page": "1"}),
    ("history_orders", "/api/common/v1/trade/historyOrder.html", {"startTime": "", "endTime": "", "page": "1"}),
    ("today_deals", "/api/common/v1/transcation/todayOrder.html", {"page": "1"}),
    ("history_deals", "/api/common/v1/transcation/historyOrder.html", {"startTime": "", "endTime": "", "page": "1"}),
    ("cash", "/api/common/v1/account/cash.html", {}),
    ("stocks", "/api/common/v1/account/stocks.html", {}),
    ("list_entrust", "/api/common/v1/trade/listEntrust.html",
     {"collectionCode": "100003", "num": "10", "price": "356.00", "listOrderType": "2", "realNameType": "1"}),
    ("recharge_banks", "/api/member/v1/recharge/bankList.html", {}),
    ("do_cash", "/api/member/v1/recharge/doCash.html", {"amount": "1000.00", "payPwd": md5_upper("112233")}),
    ("do_recharge", "/api/member/v1/recharge/doRecharge.html", {"amount": "1000.00", "payPwd": md5_upper("112233")}),
    ("ips_recharge", "/api/common/v1/recharge/IPS/toRecharge.html", {"amount": "300.00", "payPwd": gateway_digest}),
    ("baofoo_recharge", "/api/common/v1/recharge/baofoo/doRecharge.html",
     {"amount": "500.00", "payPwd": md5_upper("112233")}),
    ("epay_auth", "/api/common/v1/recharge/epay/realNameAuth.html",
     {"phone": "13800138000", "amount": "500.00", "payPwd": md5_upper("112233")}),
    ("epay_number_paid", "/api/common/v1/cash/epay/numberPaid.html",
     {"amount": "300.00", "payPwd": md5_upper("112233")}),
    ("provinces", "/api/common/v1/cash/area/provinceList.html", {}),
    ("cities", "/api/common/v1/cash/area/cityList.html", {"province": "广东省"}),
    ("deposits_today", "/api/common/v1/fund/rechargeTodayList.html", {"page": "1"}),
    ("withdrawals_today", "/api/common/v1/fund/cashTodayList.html", {"page": "1"}),
    ("fund_list", "/api/common/v1/fund/list.html", {"startTime": "", "endTime": "", "page": "1"}),
    ("purchase_apply", "/api/common/v1/purchase/apply.html",
     {"collectionCode": "100101", "num": "100", "purchaseType": "1", "releaseId": "3001"}),
    ("purchase_by_id", "/api/common/v1/purchase/apply.html", {"purchaseId": "1", "type": "1"}),
    ("purchase_offers", "/api/common/v1/purchase/canPurchaseApplyList.html", {}),
    ("purchase_applications", "/api/common/v1/purchase/stocksAssignQuery.html",
     {"startTime": "", "endTime": "", "page": "1"}),
    ("purchase_results", "/api/common/v1/purchase/requestResult.html", {"startTime": "", "endTime": "", "page": "1"}),
    ("allotments", "/api/common/v1/twoLevelRation/getAffirmList.html", {"startTime": "", "endTime": "", "page": "1"}),
    ("allotment_history", "/api/common/v1/twoLevelRation/queryAffirmList.html",
     {"startTime": "", "endTime": "", "page": "1"}),
    ("confirm_allotment", "/api/common/v1/twoLevelRation/doAffirm.html", {"id": "1"}),
    ("give_up_allotment", "/api/common/v1/twoLevelRation/doAffirmCancel.html", {"id": "1"}),
    ("extract", "/api/common/v1/extract/apply.html",
     {"collectionCode": "100003", "contractPhone": "13800138000", "num": "10", "receiptPlace": "",
      "takeDeliveryAddress": "北京市朝阳区建国路88号", "takeDeliveryDate": "", "takeDeliveryMan": "张三",
      "takeDeliveryType": "1"}),
    ("extract_by_deal", "/api/common/v1/extract/apply.html",
     {"collectionCode": "100003", "transactionNo": "CJ00000001", "num": "10", "takeDeliveryMan": "张三",
      "contractPhone": "13800138000", "takeDeliveryAddress": "北京市朝阳区建国路88号", "receiptPlace": "",
      "takeDeliveryDate": "", "takeDeliveryType": "1"}),
    ("extract_cancel", "/api/common/v1/extract/applyCancel.html", {"applyId": "1"}),
    ("extract_list", "/api/common/v1/extract/applyList.html", {"collectionCode": ""}),
    ("extract_addresses", "/api/common/v1/extract/addressList.html", {}),
]
