/*
 * Cuts, trims and replaces text, checks CPF and CNPJ digits, reads typed dates and lists
 * subfolders. The routines keep no state between calls beyond the fixed accent tables. Where a
 * character may take several bytes, the text is first split by Caracteres and handled as a list of
 * characters; searches for a whole separator work on the bytes directly.
 */
#include "app/base/RotinasGerais.h"

#include <dirent.h>
#include <sys/stat.h>

#include <memory>

#include <QString>

#include "fiscal/xml/CNPJAlfanumerico.h"
#include "fiscal/xml/ROZuCalcDigito.h"
#include "platform/rtl/ConfiguracaoFormato.h"
#include "platform/rtl/Excecoes.h"

namespace {

// UTF-8 text split into characters, each kept as its bytes.
std::vector<std::string> Caracteres(const std::string& Texto) {
    // The lead byte gives the length: "ã" is C3 A3, and C3 falls in the C0 step, so two bytes are
    // taken. A stray continuation byte counts as one character, and substr shortens a character
    // cut off at the end of the text.
    std::vector<std::string> r;
    for (size_t i = 0; i < Texto.size();) {
        size_t n = 1;
        const auto c = static_cast<unsigned char>(Texto[i]);
        if (c >= 0xF0)
            n = 4;
        else if (c >= 0xE0)
            n = 3;
        else if (c >= 0xC0)
            n = 2;
        r.push_back(Texto.substr(i, n));
        i += n;
    }
    return r;
}

std::string Juntar(const std::vector<std::string>& Partes) {
    std::string r;
    for (const auto& p : Partes) r += p;
    return r;
}

}  // namespace

std::string TextoEntre(const std::string& Texto, const std::string& Inicio, const std::string& Fim) {
    const size_t a = Texto.find(Inicio);
    // Fim is not searched after Inicio: in "a;b=c;" between "=" and ";", Fim is found at 1, before
    // the 4 where the content starts, so the result is empty.
    const size_t b = Texto.find(Fim);
    if (a == std::string::npos || b == std::string::npos) return "";
    const size_t de = a + Inicio.size();
    return b > de ? Texto.substr(de, b - de) : "";
}

std::string TiraEspacosFinais(const std::string& Texto) {
    const size_t fim = Texto.find_last_not_of(' ');
    return fim == std::string::npos ? "" : Texto.substr(0, fim + 1);
}

std::string TirarAcentos(const std::string& Texto) {
    // The two tables run in parallel: the letter at position i of com becomes the byte at position
    // i of sem. A letter added to one needs its plain form at the same place in the other.
    static const std::vector<std::string> com = Caracteres("àâêôûãõáéíóúçüÀÂÊÔÛÃÕÁÉÍÓÚÇÜ");
    static const std::string sem = "aaeouaoaeioucuAAEOUAOAEIOUCU";
    std::string r;
    for (const auto& c : Caracteres(Texto)) {
        size_t i = 0;
        while (i < com.size() && com[i] != c) ++i;
        r += i < com.size() ? std::string(1, sem[i]) : c;
    }
    return r;
}

std::string TiraAcentos(const std::string& Texto) { return StringReplace(TirarAcentos(Texto), ":", "."); }

std::string TextoAntesDe(const std::string& Texto, const std::string& Separador) {
    // A missing separator gives npos, which substr takes as "to the end", hence the whole text.
    return Texto.substr(0, Texto.find(Separador));
}

std::string TextoDepoisDe(const std::string& Texto, const std::string& Separador) {
    const size_t p = Texto.find(Separador);
    return p == std::string::npos ? "" : Utf8Prefixo(std::string_view(Texto).substr(p + Separador.size()), 255);
}

std::string TextoAposCaractere(const std::string& Texto, char Caractere) {
    const size_t p = Texto.find(Caractere);
    return p == std::string::npos ? "" : Texto.substr(p + 1);
}

std::string TirarBrancosEsquerda(const std::string& Texto) {
    const size_t inicio = Texto.find_first_not_of(' ');
    return inicio == std::string::npos ? "" : Texto.substr(inicio);
}

std::string TrocaCaractere(const std::string& Texto, const std::string& De, const std::string& Para) {
    std::vector<std::string> texto = Caracteres(Texto);
    const std::vector<std::string> para = Caracteres(Para);
    const size_t tamanho = texto.size();
    // With "a-b-c", "-" and "@0020", the scan covers 5 positions: the first "-" gives "a@0020b-c",
    // and positions 2 to 4 then fall inside the inserted text, so the second "-" stays. The second
    // bound stops the scan when an empty Para has shortened the text.
    for (size_t i = 0; i < tamanho && i < texto.size(); ++i) {
        if (texto[i] != De) continue;
        texto.erase(texto.begin() + static_cast<std::ptrdiff_t>(i));
        texto.insert(texto.begin() + static_cast<std::ptrdiff_t>(i), para.begin(), para.end());
    }
    return Juntar(texto);
}

std::string TrocaPor0020(const std::string& Texto, const std::string& De, const std::string&) {
    return TrocaCaractere(Texto, De, "@0020");
}

bool ValidaCPF(const std::string& Numero) {
    const std::string digitos = CNPJCPFLimpo(Numero);
    if (digitos.size() != 11) return false;
    const std::string base = digitos.substr(0, 9);
    // The second digit is computed over the nine digits plus the computed first one, not the typed
    // one. For 11111111111 the weighted sums are 54 and 65, both leaving 10 when divided by 11, so
    // both digits are 1 and the number passes.
    const std::string primeiro = Modulo11(base, 2, 11);
    return primeiro + Modulo11(base + primeiro, 2, 11) == digitos.substr(9);
}

bool ValidaCNPJ(const std::string& Numero) {
    const std::string numero = CNPJCPFLimpo(Numero);
    // The alphanumeric form is tried before the length, since the Modulo11 steps below are for
    // digits alone.
    if (FormaCNPJAlfanumerico(numero)) return CNPJAlfanumericoValido(numero);
    if (numero.size() != 14) return false;
    const std::string base = numero.substr(0, 12);
    const std::string primeiro = Modulo11(base, 2, 9);
    return primeiro + Modulo11(base + primeiro, 2, 9) == numero.substr(12);
}

void ListaPastas(const std::string& Pasta, std::vector<std::string>& Lista) {
    // The handle is closed on every way out, also when appending a name raises.
    std::unique_ptr<DIR, decltype(&closedir)> dir(opendir(Pasta.c_str()), &closedir);
    if (!dir) return;
    while (const dirent* e = readdir(dir.get())) {
        bool pasta = e->d_type == DT_DIR;
        // Some file systems do not report the entry's type, so stat is asked instead. Unlike
        // d_type, stat follows a symbolic link to its target.
        if (e->d_type == DT_UNKNOWN) {
            struct stat info {};
            pasta = stat((Pasta + "/" + e->d_name).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
        }
        if (pasta) Lista.emplace_back(e->d_name);
    }
}

std::string Maiusculas(const std::string& Texto) { return QString::fromStdString(Texto).toUpper().toStdString(); }

TDateTime DataDigitada(const std::string& Texto) {
    const TDateTime data = DateOf(TextoParaDataHora(Texto, ConfiguracaoFormato().DataCurta));
    // DateOf has already dropped the time, so a time typed alone ends as DataZero and is refused
    // here.
    if (data == DataZero) throw EConvertError("'" + Texto + "' não é uma data válida");
    return data;
}

bool DataDigitadaValida(const std::string& Texto) {
    try {
        // Runs the real conversion so that both functions accept the same texts; an exception
        // other than EConvertError still reaches the caller.
        DataDigitada(Texto);
        return true;
    } catch (const EConvertError&) {
        return false;
    }
}
