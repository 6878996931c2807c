// Writes vectors.json: the expected keys, signatures, signed strings and request bodies of the
// community protocol, computed here without any of the program's code. Run once with
// `node make-vectors.mjs > vectors.json`; the output is committed and read by the C++ tests.
//
// Signatures use a P-256 and RFC 6979 implementation of its own (checked below against the RFC's
// published vectors and verified with Node's crypto); public keys come from Node's crypto, JSON
// escaping from JSON.stringify.
import crypto from 'node:crypto';

const TAGS = {
    signed: 'QFNOTE/v1:',
    ownTag: 'QFOWNTAG1:',
    typedCheck: 'QFTYPEDID/1:',
};

// --- P-256 -------------------------------------------------------------------------------------
const P = 0xffffffff00000001000000000000000000000000ffffffffffffffffffffffffn;
const N = 0xffffffff00000000ffffffffffffffffbce6faada7179e84f3b9cac2fc632551n;
const A = P - 3n;
const G = [0x6b17d1f2e12c4247f8bce6e563a440f277037d812deb33a0f4a13945d898c296n,
           0x4fe342e2fe1a7f9b8ee7eb4a7c0f9e162bce33576b315ececbb6406837bf51f5n];

const mod = (a, m) => ((a % m) + m) % m;
function inv(a, m) {
    let [r0, r1, s0, s1] = [mod(a, m), m, 1n, 0n];
    while (r1 !== 0n) {
        const q = r0 / r1;
        [r0, r1] = [r1, r0 - q * r1];
        [s0, s1] = [s1, s0 - q * s1];
    }
    return mod(s0, m);
}
function add(p1, p2) {
    if (p1 === null) return p2;
    if (p2 === null) return p1;
    if (p1[0] === p2[0] && mod(p1[1] + p2[1], P) === 0n) return null;
    const l = p1[0] === p2[0] && p1[1] === p2[1]
        ? mod((3n * p1[0] * p1[0] + A) * inv(2n * p1[1], P), P)
        : mod((p2[1] - p1[1]) * inv(p2[0] - p1[0], P), P);
    const x = mod(l * l - p1[0] - p2[0], P);
    return [x, mod(l * (p1[0] - x) - p1[1], P)];
}
function mul(k, point) {
    let result = null;
    let addend = point;
    while (k > 0n) {
        if (k & 1n) result = add(result, addend);
        addend = add(addend, addend);
        k >>= 1n;
    }
    return result;
}

const hex32 = (v) => v.toString(16).padStart(64, '0');
const buf32 = (v) => Buffer.from(hex32(v), 'hex');
const sha256 = (bytes) => crypto.createHash('sha256').update(bytes).digest();
const hmac = (key, ...parts) => {
    const h = crypto.createHmac('sha256', key);
    for (const part of parts) h.update(part);
    return h.digest();
};

// RFC 6979 section 3.2 with HMAC-SHA-256; qlen = hlen = 256 bits.
function rfc6979(d, digest) {
    const x = buf32(d);
    const h1 = buf32(mod(BigInt('0x' + digest.toString('hex')), N));
    let v = Buffer.alloc(32, 1);
    let k = Buffer.alloc(32, 0);
    k = hmac(k, v, Buffer.from([0]), x, h1);
    v = hmac(k, v);
    k = hmac(k, v, Buffer.from([1]), x, h1);
    v = hmac(k, v);
    for (;;) {
        v = hmac(k, v);
        const t = BigInt('0x' + v.toString('hex'));
        if (t >= 1n && t < N) return t;
        k = hmac(k, v, Buffer.from([0]));
        v = hmac(k, v);
    }
}

function sign(d, message) {
    const digest = sha256(message);
    const e = BigInt('0x' + digest.toString('hex'));
    const k = rfc6979(d, digest);
    const r = mod(mul(k, G)[0], N);
    const s = mod(inv(k, N) * (e + r * d), N);
    return Buffer.concat([buf32(r), buf32(s)]);
}

// RFC 6979 A.2.5, SHA-256.
{
    const d = 0xC9AFA9D845BA75166B5C215767B1D6934E50C3DB36E89B127B8A622B120F6721n;
    const want = {
        sample: 'EFD48B2AACB6A8FD1140DD9CD45E81D69D2C877B56AAF991C34D0EA84EAF3716' +
                'F7CB1C942D657C41D436C7A1B6E29F65F3E900DBB9AFF4064DC4AB2F843ACDA8',
        test: 'F1ABB023518351CD71D881567B1EA663ED3EFCF6C5132B354F28D3B0B7D38367' +
              '019F4113742A2B14BD25926B49C649155F267E60D3814B4C0CC84250E46F0083',
    };
    for (const [m, sig] of Object.entries(want)) {
        if (sign(d, Buffer.from(m)).toString('hex').toUpperCase() !== sig) throw new Error('RFC 6979 vector ' + m);
    }
}

function keyOf(hex) {
    const d = BigInt('0x' + hex);
    const ecdh = crypto.createECDH('prime256v1');
    ecdh.setPrivateKey(buf32(d));
    const point = ecdh.getPublicKey();
    const mine = mul(d, G);
    if (point.toString('hex') !== '04' + hex32(mine[0]) + hex32(mine[1])) throw new Error('point of ' + hex);
    const jwk = {kty: 'EC', crv: 'P-256', x: point.subarray(1, 33).toString('base64url'),
                 y: point.subarray(33).toString('base64url')};
    const publicKey = crypto.createPublicKey({key: jwk, format: 'jwk'});
    const spki = publicKey.export({type: 'spki', format: 'der'});
    return {
        d,
        spki,
        publicKey,
        sign(text) {
            const sig = sign(d, Buffer.from(text, 'utf8'));
            if (!crypto.verify('sha256', Buffer.from(text, 'utf8'), {key: publicKey, dsaEncoding: 'ieee-p1363'}, sig))
                throw new Error('signature does not verify');
            return sig.toString('base64');
        },
    };
}

const fingerprintOf = (bytes) => sha256(bytes).toString('hex').slice(0, 16);

// --- typed IDs and own tags --------------------------------------------------------------------
const ALPHABET = 'ABCDEFGHJKLMNPQRSTUVWXYZ23456789';
function typedCheck(hex) {
    const digest = sha256(Buffer.concat([Buffer.from(TAGS.typedCheck, 'utf8'), Buffer.from(hex.padStart(64, '0'), 'hex')]));
    const v = BigInt('0x' + digest.subarray(0, 5).toString('hex'));
    return [35n, 30n, 25n, 20n, 15n, 10n, 5n, 0n].map((s) => Number((v >> s) % 32n));
}
function typedText(hex) {
    const v = BigInt('0x' + hex) << 4n;
    const digits = [];
    for (let i = 51; i >= 0; i--) digits.push(Number((v >> BigInt(5 * i)) & 31n));
    digits.push(...typedCheck(hex));
    const chars = digits.map((x) => ALPHABET[x]).join('');
    return chars.match(/.{5}/g).join('-');
}
const ownTag = (hex, nid) =>
    hmac(Buffer.from(hex.padStart(64, '0'), 'hex'), Buffer.from(TAGS.ownTag + nid, 'utf8')).toString('hex').slice(0, 16);

// --- texts -------------------------------------------------------------------------------------
const LONE = /[\uD800-\uDBFF](?![\uDC00-\uDFFF])|(?<![\uD800-\uDBFF])[\uDC00-\uDFFF]/g;
const wellFormed = (s) => s.replace(LONE, '\uFFFD');
const cleanText = (s) => wellFormed(s).replace(/\r\n/g, '\n').replace(/\n{2,}/g, '\n').trim();
const cleanAuthor = (s) => Array.from(wellFormed(s).trim()).slice(0, 40).join('');
const stamp = (iso) => new Date(iso).toISOString().replace(/\.\d{3}Z$/, 'Z');
const sha256Hex = (s) => sha256(Buffer.from(s, 'utf8')).toString('hex');
const jsStringArray = (items) => JSON.stringify(items);

function operation(key, c) {
    const nid = /^[0-9a-f]{16,32}$/.test(c.nid) ? c.nid : '';
    const lang = c.lang.toLowerCase();
    const text = c.op === 'delete' ? '' : cleanText(c.text);
    const author = cleanAuthor(c.author);
    const ts = stamp(c.time);
    const items = [c.page, c.section, lang, sha256Hex(text), author, ts];
    if (c.op) items.push(c.op, c.prev);
    if (nid) items.push('nid:' + nid);
    const signed = TAGS.signed + jsStringArray(items);
    const body = {verse: c.page, anchor: c.section, lang, text, author};
    if (c.op) Object.assign(body, {op: c.op, prev: c.prev});
    if (nid) body.nid = nid;
    Object.assign(body, {pubkey: key.spki.toString('base64'), sig: key.sign(signed), ts, alg: 'ES256'});
    return {signed, body: JSON.stringify(body)};
}

// Strings with lone surrogates cannot pass through a JSON reader; they travel as code units.
const enc = (s) => (typeof s === 'string' && s.match(LONE) ? {u16: Array.from(s, (_, i) => s.charCodeAt(i))} : s);
const encAll = (o) => Object.fromEntries(Object.entries(o).map(([k, v]) => [k, enc(v)]));

const keyHexes = [
    'c9afa9d845ba75166b5c215767b1d6934e50c3db36e89b127b8a622b120f6721',
    '1',
    '00000000000000000000000000000000000000000000000000000000000abcde',
    hex32(N - 1n),
];
const keys = keyHexes.map((hex) => {
    const key = keyOf(hex);
    return {hex, privateHex: hex32(key.d), spki: key.spki.toString('base64'), fingerprint: fingerprintOf(key.spki),
            typed: typedText(hex32(key.d)), check: typedCheck(hex32(key.d)),
            ownTag: ownTag(hex, '0123456789abcdef0123456789abcdef'),
            signatures: ['sample', 'test', 'ünïcødé ✓ 😀'].map((m) => ({message: m, sig: key.sign(m)}))};
});

const strings = [
    '', 'plain', 'a/b', 'quote " and \\ backslash', '\b\t\n\f\r', '\u0000\u0001\u001f\u0020', '\u007f\u0080\u00ff',
    '\u2028\u2029', 'emoji 😀 pair', '\uD800', 'x\uDC00y', '\uDBFF\uDFFF', '\uDC00\uD800', 'end\uD83D', 'é ü ß 中文 עברית',
];
const arrays = [[], [''], strings, ['one', 'two/three', '\u001f']].map((items) => ({items: items.map(enc), text: jsStringArray(items)}));

const cleanTexts = ['  hello  ', 'line one\r\n\r\n\r\nline two ', 'a\n\n\nb\n', '\uFEFF\u00a0text\u3000', '\uD800x', 'x\uDC00',
    '\u200bzero width stays\u200b', '\t\v\f\r\n'];
const cleaned = cleanTexts.map((t) => ({input: enc(t), text: cleanText(t), author: cleanAuthor(t)}));
const longAuthor = 'ab'.repeat(20) + '😀😀😀😀😀';
cleaned.push({input: longAuthor, text: cleanText(longAuthor), author: cleanAuthor(longAuthor)});

const times = ['2026-03-05T07:08:09.456+02:00', '1999-12-31T23:59:59.999Z', '2026-12-19T00:00:00-05:00', '0999-01-02T03:04:05Z'];
const stamps = times.map((t) => ({time: t, stamp: stamp(t)}));

const opKey = keyOf(keyHexes[0]);
const base = {author: '  Anna  ', lang: 'en', nid: '0123456789abcdef0123456789abcdef', time: '2026-03-05T07:08:09.456+02:00',
              page: 'John/3/16', section: 'Discussion_/_Insights', text: 'For God so loved the world.', op: '', prev: ''};
const opCases = [
    {name: 'publish', ...base},
    {name: 'publish without note id', ...base, nid: ''},
    {name: 'publish with upper-case note id', ...base, nid: '0123456789ABCDEF'},
    {name: 'publish with 15-digit note id', ...base, nid: '0123456789abcde'},
    {name: 'publish with 16-digit note id', ...base, nid: '0123456789abcdef'},
    {name: 'edit', ...base, op: 'edit', prev: 'fedcba9876543210', text: 'Edited\r\n\r\n\r\nsecond line '},
    {name: 'delete', ...base, op: 'delete', prev: 'fedcba9876543210', text: 'ignored text'},
    {name: 'upper-case language', ...base, lang: 'PT-BR'},
    {name: 'escapes in text', ...base, text: 'quote " back \\ slash / tab\tcontrol \u001f del \u007f emoji 😀 \u2028'},
    {name: 'lone surrogate in text and author', ...base, text: 'half \uD800 pair', author: 'x\uDC00y'},
    {name: 'lone surrogate in page', ...base, page: 'Jo\uD800hn/3/16'},
    {name: 'long author', ...base, author: longAuthor},
    {name: 'author of spaces', ...base, author: '   '},
    {name: 'chapter page', ...base, page: 'Genesis/1', section: 'Major_Insights', nid: ''},
    {name: 'book page', ...base, page: 'Genesis', section: 'Overview', lang: 'zh-Hant'},
];
const operations = opCases.map((c) => ({input: encAll(c), ...encAll(operation(opKey, c))}));

process.stdout.write(JSON.stringify({tags: TAGS, keys, arrays, cleaned, stamps, operationKey: keyHexes[0], operations}, null, 1) + '\n');
