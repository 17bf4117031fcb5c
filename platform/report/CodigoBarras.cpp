/*
 * Builds Code 128 bar widths and QR module grids from text. For Code 128 the text first becomes a
 * list of symbol values, switching between sets B and C as digit runs make it worthwhile; the
 * check and stop symbols follow, and only then is each value expanded through the width table. The
 * QR side hands the bytes to libqrencode and copies its result into a grid with a margin.
 */
#include "platform/report/CodigoBarras.h"

#include <qrencode.h>

#include <memory>

#include "platform/rtl/Excecoes.h"

namespace {

// Bar and space widths of the Code 128 symbol values 0 to 105; 106 is the stop symbol.
constexpr const char* Padroes[] = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312",  "132212", "221213", "221312",
    "231212", "112232", "122132", "122231", "113222", "123122", "123221", "223211",  "221132", "221231", "213212",
    "223112", "312131", "311222", "321122", "321221", "312212", "322112", "322211",  "212123", "212321", "232121",
    "111323", "131123", "131321", "112313", "132113", "132311", "211313", "231113",  "231311", "112133", "112331",
    "132131", "113123", "113321", "133121", "313121", "211331", "231131", "213113",  "213311", "213131", "311123",
    "311321", "331121", "312113", "312311", "332111", "314111", "221411", "431111",  "111224", "111422", "121124",
    "121421", "141122", "141221", "112214", "112412", "122114", "122411", "142112",  "142211", "241211", "221114",
    "413111", "241112", "134111", "111242", "121142", "121241", "114212", "124112",  "124211", "411212", "421112",
    "421211", "212141", "214121", "412121", "111143", "111341", "131141", "114113",  "114311", "411113", "411311",
    "113141", "114131", "311141", "411131", "211412", "211214", "211232", "2331112",
};
// These values also index Padroes. The switch codes depend on the set in force: in set C, 99 is
// the digit pair 99.
constexpr int InicioB = 104;
constexpr int InicioC = 105;
constexpr int TrocaParaB = 100;  // in set C
constexpr int TrocaParaC = 99;   // in set B
constexpr int Parada = 106;

// Every pattern but the stop has six widths, so each symbol begins with a bar; the seventh width
// of the stop closes the code with a bar.
void Acrescentar(std::vector<int>& barras, int simbolo) {
    for (const char* p = Padroes[simbolo]; *p; ++p) barras.push_back(*p - '0');
}

struct LiberaQR {
    void operator()(QRcode* qr) const { QRcode_free(qr); }
};

}  // namespace

std::vector<int> BarrasCode128(const std::string& Texto) {
    if (Texto.empty()) throw EROZuException("Código de barras Code 128 sem texto");
    // Bytes of non-ASCII characters fail this test too, which keeps every set B value below, the
    // character less the blank, between 0 and 94.
    for (char c : Texto)
        if (c < ' ' || c > '~')
            throw EROZuException("Código de barras Code 128 aceita somente letras, dígitos e sinais: \"" + Texto +
                                 "\"");
    auto digitos_a_partir = [&](size_t i) {
        size_t n = 0;
        while (i + n < Texto.size() && Texto[i + n] >= '0' && Texto[i + n] <= '9') ++n;
        return n;
    };
    // Set C pays off for a text of digits only, a run of four digits at the start or the end and six in between
    // (the two switches cost two symbols).
    auto vale_c = [&](size_t i) {
        const size_t n = digitos_a_partir(i);
        const bool ponta = i == 0 || i + n == Texto.size();
        return n == Texto.size() || n >= 6 || (n >= 4 && ponta);
    };
    std::vector<int> simbolos;
    // Set C is entered only with an even number of digits ahead. "12345" therefore starts in B,
    // writes "1" alone, then switches to C for 23 and 45.
    bool em_c = vale_c(0) && digitos_a_partir(0) % 2 == 0;
    simbolos.push_back(em_c ? InicioC : InicioB);
    for (size_t i = 0; i < Texto.size();) {
        if (em_c && digitos_a_partir(i) < 2) {
            simbolos.push_back(TrocaParaB);
            em_c = false;
        } else if (!em_c && vale_c(i) && digitos_a_partir(i) % 2 == 0) {
            simbolos.push_back(TrocaParaC);
            em_c = true;
        }
        if (em_c) {
            // Two digits are certain here, since with fewer left the code above has gone back to
            // set B.
            simbolos.push_back((Texto[i] - '0') * 10 + (Texto[i + 1] - '0'));
            i += 2;
        } else {
            simbolos.push_back(Texto[i] - ' ');
            ++i;
        }
    }
    int soma = simbolos[0];
    // The start symbol counts once and each later one by its position. "12345" gives 104, 17, 99,
    // 23, 45: 104 + 17 + 198 + 69 + 180 = 568, and 568 % 103 = 53 is the check symbol.
    for (size_t i = 1; i < simbolos.size(); ++i) soma += simbolos[i] * static_cast<int>(i);
    simbolos.push_back(soma % 103);
    simbolos.push_back(Parada);
    std::vector<int> barras;
    for (int s : simbolos) Acrescentar(barras, s);
    return barras;
}

std::vector<std::vector<bool>> ModulosQRCode(const std::string& Texto) {
    // The length is passed explicitly, so the bytes need no terminator; version 0 lets the library
    // pick the smallest size that fits.
    std::unique_ptr<QRcode, LiberaQR> qr(QRcode_encodeData(
        static_cast<int>(Texto.size()), reinterpret_cast<const unsigned char*>(Texto.data()), 0, QR_ECLEVEL_M));
    if (!qr) throw EROZuException("Não foi possível gerar o QR Code de " + std::to_string(Texto.size()) + " bytes");
    const int n = qr->width;
    std::vector<std::vector<bool>> modulos(n + 2, std::vector<bool>(n + 2, false));
    // Only the lowest bit of each byte tells dark from light, the others being the library's own
    // marks. The shift by one leaves the outer ring light.
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) modulos[y + 1][x + 1] = (qr->data[y * n + x] & 1) != 0;
    return modulos;
}
