"""What the stand-in web service knows and does: the goods, the accounts
with their money, holdings, orders, deals, fund movements, pre-purchase
applications, allotments, deliveries and friends, and the business rules
that change them. No HTTP here; webservice_routes.py turns forms into calls
of this module and webservice.py serves them.

Everything is plain data guarded by the service's lock (the routes run
under it). Amounts are rounded to cents. Times are the computer's local
time, as the exchange's server writes them.
"""

import base64
import binascii
import hashlib
import secrets
import time
from dataclasses import dataclass, field
from typing import Optional

from marketdata_demo import CATALOGUE, FEE_RATE  # noqa: F401 (FEE_RATE is the routes')

# ---------------------------------------------------------------- codes

SUCCESS = 0x9999
SESSION_LOST = 0x8001
FAIL_SIGNATURE = 40001
FAIL_PARAMETERS = 40002
FAIL_APP_KEY = 40003
FAIL_NOT_FOUND = 40004
FAIL_LOGIN = 40101
FAIL_PAY_PASSWORD = 40102
FAIL_SMS_CODE = 40103
FAIL_REFUSED = 40200

# The verification code every SMS of the stand-in "sends".
SMS_CODE = "123456"
PAGE_SIZE = 10
# The goods traded on the exchange: code -> (name, reference price in
# yuan), and the service fee of an order as a share of its value, both as
# the stand-in market-data server quotes them.
GOODS = {code: (name, issue_price / 100.0) for code, name, _, issue_price in CATALOGUE}


def price_of(code: str, factor: float = 1.0) -> float:
    """The good's reference price times the factor, in cents."""
    return cents(GOODS[code][1] * factor)


BANKS = [
    ("ICBC", "中国工商银行"), ("ABC", "中国农业银行"), ("BOC", "中国银行"),
    ("CCB", "中国建设银行"), ("BCM", "交通银行"), ("CMB", "招商银行"),
]

BROKERS = {
    "008": ("京华艺术品经纪有限公司", [("李娜", "M00801"), ("王强", "M00802")]),
    "010": ("沪上文交经纪有限公司", [("赵敏", "M01001"), ("陈杰", "M01002")]),
    "012": ("粤海收藏品经纪有限公司", [("黄磊", "M01201")]),
}

AREAS = {
    "北京市": [("北京市", "110100")],
    "上海市": [("上海市", "310100")],
    "广东省": [("广州市", "440100"), ("深圳市", "440300"), ("珠海市", "440400")],
    "江苏省": [("南京市", "320100"), ("苏州市", "320500"), ("无锡市", "320200")],
    "浙江省": [("杭州市", "330100"), ("宁波市", "330200")],
}

PICKUP_ADDRESSES = [
    "北京市朝阳区建国路88号艺术品交割库",
    "上海市浦东新区世纪大道100号交割中心",
    "广州市天河区珠江新城花城大道66号提货点",
]

ORDER_OPEN, ORDER_PART, ORDER_FILLED, ORDER_PART_CANCELLED, ORDER_CANCELLED = 2, 3, 4, 5, 6
BUY, SELL = 1, 2
DEPOSIT, WITHDRAWAL = 1, 2


class Refusal(Exception):
    """A business rule refuses the request: (code, message)."""

    def __init__(self, message: str, code: int = FAIL_REFUSED):
        super().__init__(message)
        self.code = code
        self.message = message


def cents(amount: float) -> float:
    return round(amount + 0.0, 2)


def md5_upper(text: str) -> str:
    return hashlib.md5(text.encode("utf-8")).hexdigest().upper()


def time_text(seconds: float) -> str:
    return time.strftime("%Y-%m-%d %H:%M:%S", time.localtime(seconds))


def date_text(seconds: float) -> str:
    return time.strftime("%Y-%m-%d", time.localtime(seconds))


def decode_base64_text(value: str) -> Optional[str]:
    """A new password as the client sends it: base64 of UTF-8 with line feeds."""
    try:
        return base64.b64decode("".join(value.split()), validate=True).decode("utf-8")
    except (binascii.Error, UnicodeDecodeError, ValueError):
        return None


def decode_base64_bytes(value: str) -> Optional[bytes]:
    """A picture as the service reads it: base64 with line feeds."""
    try:
        return base64.b64decode("".join(value.split()), validate=True)
    except (binascii.Error, ValueError):
        return None


def parse_date(text: str):
    """"yyyy/MM/dd", "yyyy-MM-dd" or "yyyyMMdd" as "yyyy-mm-dd"; "" for an
    empty text; None when it is no date."""
    text = text.strip()
    if not text:
        return ""
    for pattern in ("%Y/%m/%d", "%Y-%m-%d", "%Y%m%d"):
        try:
            return time.strftime("%Y-%m-%d", time.strptime(text, pattern))
        except ValueError:
            pass
    return None


def in_range(day: str, start: str, end: str) -> bool:
    return (not start or day >= start) and (not end or day <= end)


def page_of(items: list, page: int) -> list:
    page = max(page, 1)
    return items[(page - 1) * PAGE_SIZE:page * PAGE_SIZE]


# ---------------------------------------------------------------- records

@dataclass
class Order:
    entrustOrderNo: str
    collectionCode: str
    orderType: int
    number: int
    price: float
    placed: float               # seconds since 1970
    frozeAmount: float = 0.0    # money frozen for a buy order
    fee: float = 0.0
    trNumber: int = 0
    trPrice: float = 0.0
    status: int = ORDER_OPEN

    def record(self) -> dict:
        return {
            "entrustOrderNo": self.entrustOrderNo, "collectionCode": self.collectionCode,
            "collectionName": GOODS[self.collectionCode][0], "orderTime": time_text(self.placed),
            "frozeAmount": cents(self.frozeAmount), "fee": cents(self.fee), "number": self.number,
            "trNumber": self.trNumber, "orderType": self.orderType, "price": self.price,
            "status": self.status, "trPrice": self.trPrice,
        }

    def open(self) -> bool:
        return self.status in (ORDER_OPEN, ORDER_PART)

    def left(self) -> int:
        return self.number - self.trNumber

    def frozen_left(self) -> float:
        """The part of the frozen money that still waits for a deal."""
        return cents(self.frozeAmount * self.left() / self.number) if self.number else 0.0


@dataclass
class Deal:
    transcationOrderNo: str
    orderNo: str
    oppositeOrderNo: str
    collectionCode: str
    orderType: int
    number: int
    price: float
    fee: float
    costPrice: float
    done: float

    def record(self) -> dict:
        return {
            "amount": cents(self.number * self.price), "collectionCode": self.collectionCode,
            "collectionName": GOODS[self.collectionCode][0], "number": self.number,
            "oppositeOrderNo": self.oppositeOrderNo, "orderNo": self.orderNo, "orderType": self.orderType,
            "price": self.price, "time": time_text(self.done), "transactionFee": cents(self.fee),
            "transcationOrderNo": self.transcationOrderNo, "costPrice": self.costPrice,
            "transactionLockAmount": 0.0,
        }


@dataclass
class Holding:
    collectionCode: str
    number: int
    availableNumber: int
    costPrice: float

    def record(self) -> dict:
        return {
            "collectionCode": self.collectionCode, "collectionName": GOODS[self.collectionCode][0],
            "availableNumber": self.availableNumber, "costPrice": self.costPrice, "number": self.number,
        }


@dataclass
class FundFlow:
    orderNo: str
    type: int
    amount: float
    added: float
    status: int = 1             # 1 done, 0 in progress

    def record(self) -> dict:
        # The service sends the state as a number, its text beside it.
        return {
            "addTime": time_text(self.added), "amount": cents(self.amount), "orderNo": self.orderNo,
            "status": self.status, "statusStr": "成功" if self.status == 1 else "处理中", "type": self.type,
        }


@dataclass
class Listing:
    """A new good open for pre-purchase applications."""
    collectionCode: str
    collectionQuoteName: str
    start: float
    end: float
    purchasePrice: float
    purchaseNumMin: int
    purchaseNumMax: int
    releaseSetId: int
    purchaseType: int = 1
    purchaseFeeRatio: float = 0.05  # percent

    def record(self) -> dict:
        return {
            "collectionCode": self.collectionCode, "collectionQuoteName": self.collectionQuoteName,
            "purchaseStartTime": time_text(self.start), "purchaseEndTime": time_text(self.end),
            "purchaseNumMax": self.purchaseNumMax, "purchaseNumMin": self.purchaseNumMin,
            "purchasePrice": self.purchasePrice, "purchaseType": self.purchaseType,
            "releaseSetId": self.releaseSetId, "purchaseFeeRatio": self.purchaseFeeRatio,
        }


@dataclass
class Application:
    purchaseId: int
    purchaseNo: str
    collectionCode: str
    collectionName: str
    purchaseNum: int
    purchasePrice: float
    frozeAmount: float
    applied: float
    status: int = 1             # 1 reported ("已报"), 6 withdrawn ("已撤")
    type: int = 1

    def record(self) -> dict:
        return {
            "collectionCode": self.collectionCode, "collectionName": self.collectionName,
            "frozeAmount": self.frozeAmount, "purchaseId": self.purchaseId, "purchaseNo": self.purchaseNo,
            "purchaseNum": self.purchaseNum, "purchasePrice": self.purchasePrice,
            "purchaseTime": time_text(self.applied), "status": self.status, "type": self.type,
        }


@dataclass
class PurchaseResult:
    purchaseId: int
    purchaseNo: str
    collectionCode: str
    collectionName: str
    purchasePrice: float
    applied: float
    status: int                 # 3 paid ("扣款成功"), 5 not drawn ("未中签")
    transactionNum: int
    type: int = 1

    def record(self) -> dict:
        amount = cents(self.transactionNum * self.purchasePrice)
        return {
            "collectionCode": self.collectionCode, "collectionName": self.collectionName,
            "purchaseId": self.purchaseId, "purchaseNo": self.purchaseNo, "purchasePrice": self.purchasePrice,
            "purchaseTime": time_text(self.applied), "status": self.status, "transactionAmount": amount,
            "transactionFee": cents(amount * 0.0005), "transactionNum": self.transactionNum, "type": self.type,
        }


@dataclass
class Allotment:
    id: int
    rationNo: str
    collectionCode: str
    rationNum: int
    rationPrice: float
    operated: float
    isaffirm: int = 0           # 0 to confirm, 1 confirmed, 2 given up

    TEXTS = {0: "待确认", 1: "已确认", 2: "已放弃"}

    def amount(self) -> float:
        return cents(self.rationNum * self.rationPrice)

    def fee(self) -> float:
        return cents(self.amount() * FEE_RATE)

    def record(self) -> dict:
        return {
            "collectionCode": self.collectionCode, "collectionName": GOODS[self.collectionCode][0],
            "id": self.id, "isaffirm": self.isaffirm, "rationAmount": self.amount(), "rationFee": self.fee(),
            "rationNo": self.rationNo, "rationNum": self.rationNum, "rationOperateTime": time_text(self.operated),
            "rationPrice": self.rationPrice, "status": self.isaffirm, "affirmStr": self.TEXTS[self.isaffirm],
        }


@dataclass
class Delivery:
    id: int
    extractNo: str
    collectionCode: str
    extractType: int            # 1 by mail, 2 pick-up
    extractNumber: int
    extractAddress: str
    extractDate: str
    mailConsignee: str
    applied: float
    status: int = 1
    logisticsCompany: str = ""
    logisticsNo: str = ""
    outStockNumber: int = 0

    TEXTS = {1: "待审核", 2: "已审核", 3: "已发货", 4: "已撤销"}

    def record(self) -> dict:
        # The service sends the delivery kind as text.
        return {
            "applyDate": date_text(self.applied), "collectionCode": self.collectionCode,
            "collectionName": GOODS[self.collectionCode][0], "extractAddress": self.extractAddress,
            "extractDate": self.extractDate, "extractNo": self.extractNo, "extractType": str(self.extractType),
            "id": self.id, "mailConsignee": self.mailConsignee, "status": self.status,
            "statusStr": self.TEXTS[self.status], "logisticsCompany": self.logisticsCompany,
            "logisticsNo": self.logisticsNo, "extractNumber": self.extractNumber,
            "outStockNumber": self.outStockNumber,
        }


@dataclass
class Friend:
    mobile: str
    realName: str
    registered: float
    moneyCount: str             # the service sends it as text
    friends: list = field(default_factory=list)

    def record(self, with_friends: bool = True) -> dict:
        record = {"mobile": self.mobile, "realName": self.realName,
                  "registerTime": int(self.registered * 1000), "moneyCount": self.moneyCount}
        if with_friends:
            record["twoLevellist"] = [friend.record(False) for friend in self.friends]
        return record


# ---------------------------------------------------------------- accounts

@dataclass
class Account:
    password: str
    payPassword: str = ""
    realName: str = ""
    bussinessAccount: str = ""
    mobilePhone: str = ""
    kanpeki: bool = True
    needRisk: bool = False
    updatePwdFlag: bool = False
    riskLevel: str = ""
    idNo: str = ""
    bankCode: str = ""
    bankNo: str = ""
    branch: str = ""
    province: str = ""
    city: str = ""
    area: str = ""
    address: str = ""
    zipCode: str = ""
    email: str = ""
    idPic: str = ""
    bankPic: str = ""
    available: float = 0.0
    points: float = 0.0
    holdings: dict = field(default_factory=dict)
    orders: list = field(default_factory=list)
    deals: list = field(default_factory=list)
    flows: list = field(default_factory=list)
    applications: list = field(default_factory=list)
    results: list = field(default_factory=list)
    allotments: list = field(default_factory=list)
    deliveries: list = field(default_factory=list)
    friends: list = field(default_factory=list)
    listed: dict = field(default_factory=dict)  # listing order number -> form

    # -- money

    def frozen(self) -> float:
        orders = sum(order.frozen_left() for order in self.orders if order.open() and order.orderType == BUY)
        applications = sum(a.frozeAmount for a in self.applications if a.status == 1)
        return cents(orders + applications)

    def deposited_today(self, now: float) -> float:
        today = date_text(now)
        return sum(flow.amount for flow in self.flows
                   if flow.type == DEPOSIT and date_text(flow.added) == today)

    def cashable(self, now: float) -> float:
        # Today's deposits can be withdrawn from tomorrow.
        return cents(max(0.0, self.available - self.deposited_today(now)))

    def funds(self, now: float) -> dict:
        locked = self.frozen()
        total = cents(self.available + locked)
        return {"availableAmount": cents(self.available), "totalAmount": total, "exchangeAmount": total,
                "lockAmount": locked, "cashableAmount": self.cashable(now)}

    def take_money(self, amount: float) -> None:
        if amount > self.available + 1e-9:
            raise Refusal("可用资金不足")
        self.available = cents(self.available - amount)

    def check_pay_password(self, digest: str) -> None:
        if not self.payPassword or digest != md5_upper(self.payPassword):
            raise Refusal("支付密码错误", FAIL_PAY_PASSWORD)

    # -- goods

    def holding(self, code: str) -> Holding:
        return self.holdings.setdefault(code, Holding(code, 0, 0, 0.0))

    def add_goods(self, code: str, number: int, price: float) -> None:
        holding = self.holding(code)
        value = holding.number * holding.costPrice + number * price
        holding.number += number
        holding.availableNumber += number
        holding.costPrice = cents(value / holding.number) if holding.number else 0.0

    def reserve_goods(self, code: str, number: int, refusal: str) -> None:
        holding = self.holdings.get(code)
        if holding is None or holding.availableNumber < number:
            raise Refusal(refusal)
        holding.availableNumber -= number

    def release_goods(self, code: str, number: int) -> None:
        self.holding(code).availableNumber += number

    # -- orders

    def cancel(self, order: Order) -> None:
        if order.orderType == BUY:
            self.available = cents(self.available + order.frozen_left())
        else:
            self.release_goods(order.collectionCode, order.left())
        order.status = ORDER_CANCELLED if order.trNumber == 0 else ORDER_PART_CANCELLED

    def fill(self, order: Order, number: int, price: float, deal_number: str, now: float) -> Deal:
        """A deal for (part of) an open order, against an order of another user."""
        number = max(1, min(number, order.left()))
        value = cents(number * price)
        fee = cents(value * FEE_RATE)
        holding = self.holding(order.collectionCode)
        cost = holding.costPrice
        if order.orderType == BUY:
            released = cents(order.frozeAmount * number / order.number)
            self.available = cents(self.available + released - value - fee)
            self.add_goods(order.collectionCode, number, price)
        else:
            holding.number -= number
            self.available = cents(self.available + value - fee)
        order.trPrice = cents((order.trPrice * order.trNumber + price * number) / (order.trNumber + number))
        order.trNumber += number
        order.status = ORDER_FILLED if order.left() == 0 else ORDER_PART
        deal = Deal(deal_number, order.entrustOrderNo, "WT9" + deal_number[-7:], order.collectionCode,
                    order.orderType, number, price, fee, cost if order.orderType == SELL else price, now)
        self.deals.append(deal)
        return deal


# The account to log in with in the demo (README, tools/run).
DEMO_USER = "13800138000"
DEMO_PASSWORD = "123456"


def default_accounts(now: float, numbers) -> dict:
    complete = Account(
        password=DEMO_PASSWORD, payPassword="112233", realName="张三", bussinessAccount="8000000001",
        mobilePhone=DEMO_USER, riskLevel="稳健型", idNo="110101198001010011", bankCode="ICBC",
        bankNo="6222020200112233445", branch="北京朝阳支行", province="北京市", city="北京市", area="朝阳区",
        address="建国路88号SOHO现代城", zipCode="100022", email="zhangsan@example.com",
        idPic="/static/pic/id-8000000001.jpg", bankPic="/static/pic/bank-8000000001.jpg",
        available=100000.00, points=5000.00)
    seed_trading(complete, now, numbers)
    incomplete = Account(password="654321", bussinessAccount="8000000002", mobilePhone="13900139000",
                         kanpeki=False, needRisk=True)
    return {DEMO_USER: complete, "13900139000": incomplete}


def order_of(number: str, code: str, side: int, count: int, price: float, placed: float) -> Order:
    """An order as the service books it: a buy order freezes its value and fee."""
    order = Order(number, code, side, count, price, placed, fee=cents(count * price * FEE_RATE))
    if side == BUY:
        order.frozeAmount = cents(count * price + order.fee)
    return order


def deal_of(order: Order, number: str, opposite: str, cost: float, done: float) -> Deal:
    """The deal that filled the whole order (the seed's filled orders)."""
    order.trNumber = order.number
    order.trPrice = order.price
    order.status = ORDER_FILLED
    return Deal(number, order.entrustOrderNo, opposite, order.collectionCode, order.orderType, order.number,
                order.price, order.fee, cost, done)


def earlier_today(now: float, seconds: float) -> float:
    """seconds before now, but not before today's midnight."""
    midnight = time.mktime(time.localtime(now)[:3] + (0, 0, 0, 0, 0, -1))
    return max(midnight, now - seconds)


def seed_trading(account: Account, now: float, numbers) -> None:
    """A history that every panel can show: holdings, an open order and a
    filled one today, older orders and deals, deposits and withdrawals,
    applications and their results, allotments, deliveries and friends."""
    day = 86400.0
    today = lambda seconds: earlier_today(now, seconds)  # noqa: E731
    account.holdings = {
        "100001": Holding("100001", 500, 500, price_of("100001", 0.95)),
        "100003": Holding("100003", 200, 200, price_of("100003")),
        "100005": Holding("100005", 1000, 1000, price_of("100005", 1.02)),
    }
    # Fixed numbers, so that tests can name them.
    open_buy = order_of("WT00000001", "100002", BUY, 100, price_of("100002", 0.98), today(3600))
    account.available = cents(account.available - open_buy.frozeAmount)
    filled_sell = order_of("WT00000002", "100001", SELL, 100, price_of("100001", 1.01), today(1800))
    old_buy = order_of("WT00000003", "100003", BUY, 200, price_of("100003"), now - 3 * day)
    old_cancelled = order_of("WT00000004", "100004", BUY, 50, price_of("100004", 0.97), now - 2 * day)
    old_cancelled.status = ORDER_CANCELLED
    account.orders = [old_buy, old_cancelled, open_buy, filled_sell]
    account.deals = [deal_of(old_buy, "CJ00000001", "WT90000017", price_of("100003"), now - 3 * day + 60),
                     deal_of(filled_sell, "CJ00000002", "WT90000042", price_of("100001", 0.95), today(1790))]
    account.flows = [
        FundFlow("CZ00000001", DEPOSIT, 50000.00, now - 10 * day),
        FundFlow("TX00000001", WITHDRAWAL, 5000.00, now - day),
        FundFlow("CZ00000002", DEPOSIT, 20000.00, today(7200)),
    ]
    account.applications = [
        # price 15.00 x 100 plus 0.05 % fee: 1500.75 frozen
        Application(1, "SG00000001", "100101", "清乾隆粉彩瓷盘", 100, 15.00, 1500.75, today(600)),
    ]
    account.available = cents(account.available - 1500.75)
    account.results = [
        PurchaseResult(101, "SG00000101", "100006", GOODS["100006"][0], price_of("100006", 0.9), now - 20 * day, 3,
                       50),
        PurchaseResult(102, "SG00000102", "100007", GOODS["100007"][0], price_of("100007", 0.9), now - 15 * day, 5,
                       0),
        # Within the week the results list opens on.
        PurchaseResult(103, "SG00000103", "100008", GOODS["100008"][0], price_of("100008", 0.9), now - 2 * day, 3,
                       30),
    ]
    account.allotments = [
        Allotment(1, "PS00000001", "100006", 20, price_of("100006", 0.9), now - day),
        Allotment(2, "PS00000002", "100007", 10, price_of("100007", 0.9), now - 5 * day, isaffirm=1),
    ]
    account.deliveries = [
        Delivery(1, "TH00000001", "100005", 2, 100, PICKUP_ADDRESSES[0], date_text(now + 3 * day), "张三",
                 now - day),
        Delivery(2, "TH00000002", "100001", 1, 10, "北京市朝阳区建国路88号SOHO现代城", "", "张三",
                 now - 8 * day, status=3, logisticsCompany="顺丰速运", logisticsNo="SF1234567890",
                 outStockNumber=10),
    ]
    account.holdings["100005"].availableNumber -= 100
    account.friends = [
        Friend("13700137001", "李四", now - 90 * day, "12500.50",
               [Friend("13700137011", "周七", now - 30 * day, "800.00")]),
        Friend("13700137002", "王五", now - 40 * day, "0.00"),
    ]
    numbers.skip_past(10)


class Numbers:
    """Record numbers: "WT00000011" and on; ids from 11 (the seed uses lower ones)."""

    def __init__(self):
        self.next = 1

    def skip_past(self, last: int) -> None:
        self.next = max(self.next, last + 1)

    def take(self, prefix: str = "") -> str:
        number = self.next
        self.next += 1
        return f"{prefix}{number:08d}" if prefix else str(number)

    def take_id(self) -> int:
        return int(self.take())


def default_listings(now: float) -> list:
    day = 86400.0
    return [
        Listing("100101", "清乾隆粉彩瓷盘", now - day, now + 2 * day, 15.00, 10, 1000, 3001),
        Listing("100102", "明宣德青花碗", now + day, now + 3 * day, 28.00, 10, 500, 3002),
        Listing("100103", "宋代影青瓷枕", now - 5 * day, now - day, 9.50, 100, 2000, 3003, purchaseFeeRatio=0.1),
    ]


def new_token() -> str:
    return secrets.token_hex(16)
