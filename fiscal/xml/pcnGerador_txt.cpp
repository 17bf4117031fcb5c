// The line-oriented TXT layout that the writer can fill alongside the XML.
//
// A template line is "<SELECTOR>RECORD|FIELD¨|FIXED|...": opening a group with an id copies the template lines
// of that selector into the output (one per line, ended by CR), each field written fills the first
// "|FIELD¨" placeholder of its name in the lines of the current selector, and the final pass drops the records
// that received nothing, empties the placeholders left and cuts the selectors off.
#include "fiscal/xml/pcnGerador.h"

#include <set>

#include "platform/rtl/TextUtil.h"

namespace {

const std::string Diaerese = "\xC2\xA8";  // "¨", which ends every placeholder
const std::string QuebraLinhaTXT = ";";   // what a line break inside a value becomes, as in the NF-e's XML

// Every "|NAME¨" of a template line.
void ColetarMarcadores(const std::string& linha, std::set<std::string>& marcadores) {
    for (size_t i = linha.find('|'); i != std::string::npos; i = linha.find('|', i + 1)) {
        size_t fim = linha.find(Diaerese, i + 1);
        size_t proximo = linha.find('|', i + 1);
        if (fim != std::string::npos && (proximo == std::string::npos || fim < proximo))
            marcadores.insert(linha.substr(i, fim + Diaerese.size() - i));
    }
}

// Each placeholder of the template left in the line becomes an empty field.
std::string EsvaziarMarcadores(const std::string& linha, const std::set<std::string>& marcadores) {
    std::string r;
    size_t copiado = 0;
    for (size_t q = linha.find(Diaerese); q != std::string::npos; q = linha.find(Diaerese, q + Diaerese.size())) {
        size_t p = linha.rfind('|', q);
        size_t fim = q + Diaerese.size();
        if (p == std::string::npos || p < copiado || !marcadores.count(linha.substr(p, fim - p))) continue;
        r.append(linha, copiado, p - copiado);
        r += '|';
        copiado = fim;
    }
    r.append(linha, copiado);
    return r;
}

// A record name of more than two characters that does not end in a digit ends in a lower-case letter
// ("N10A" is "N10a"); the first record of the old layouts keeps its name.
void AjustarNomeRegistro(std::string& linha) {
    const std::string registro = linha.substr(0, linha.find('|'));
    if (registro.size() <= 2 || SameText(registro, "NOTA FISCAL")) return;
    const char ultimo = registro.back();
    if (ultimo >= '0' && ultimo <= '9') return;
    size_t pos = UpperCase(linha).find(UpperCase(registro));
    if (pos == std::string::npos) return;
    char& c = linha[pos + registro.size() - 1];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
}

}  // namespace

void TGerador::gtNivel(const std::string& ID) {
    IDNivel = UpperCase(ID);
    if (ID.empty() || LayoutArquivoTXT.Empty()) return;
    const std::string seletor = "<" + IDNivel + ">";
    for (const auto& linha : LayoutArquivoTXT)
        if (UpperCase(linha).find(seletor) != std::string::npos) ArquivoFormatoTXT += linha + "\r";
}

bool TGerador::gtCampo(const std::string& Tag, const std::string& ConteudoProcessado) {
    if (LayoutArquivoTXT.Empty() || IDNivel.empty()) return false;
    const std::string seletor = "<" + IDNivel + ">";
    const std::string procurado = "|" + UpperCase(Tag) + Diaerese;
    const std::string marcador = "|" + UpperCase(Trim(Tag)) + Diaerese;
    // A CR would end the record in the middle of the value.
    const std::string campo = "|" + SubstituirQuebrasDeLinha(ConteudoProcessado, QuebraLinhaTXT);
    // In place, line by line from each occurrence of the selector: a document of many items holds thousands of
    // records, and every field of every item passes here.
    std::string& txt = ArquivoFormatoTXT;
    bool preenchido = false;
    for (size_t pos = txt.find(seletor); pos != std::string::npos; pos = txt.find(seletor, pos)) {
        const size_t anterior = txt.rfind('\r', pos);
        const size_t inicio = anterior == std::string::npos ? 0 : anterior + 1;
        size_t fim = txt.find('\r', pos);
        if (fim == std::string::npos) fim = txt.size();
        const std::string_view linha(txt.data() + inicio, fim - inicio);
        const size_t m = linha.find(marcador);
        // For a trimmed tag, holding the upper-case placeholder is the whole test.
        if (m != std::string::npos &&
            (procurado == marcador || UpperCase(linha).find(procurado) != std::string::npos)) {
            txt.replace(inicio + m, marcador.size(), campo);
            fim = fim - marcador.size() + campo.size();
            preenchido = true;
        }
        pos = fim;
    }
    return preenchido;
}

void TGerador::gtAjustarRegistros(const std::string& ID) {
    if (LayoutArquivoTXT.Empty()) return;
    std::set<std::string> modelosComMarcador;
    std::set<std::string> marcadores;
    for (const auto& linha : LayoutArquivoTXT) {
        if (linha.find(Diaerese) != std::string::npos) modelosComMarcador.insert(linha);
        ColetarMarcadores(linha, marcadores);
    }

    TStringList linhas;
    linhas.SetText(ArquivoFormatoTXT);
    std::string resultado;
    for (std::string linha : linhas) {
        if (modelosComMarcador.count(linha)) continue;  // a record that received no field
        size_t pos = linha.find("^ID^", 1);
        if (pos != std::string::npos) linha.replace(pos, 4, ID);
        linha = EsvaziarMarcadores(linha, marcadores);
        size_t fimSeletor = linha.find('>');
        if (fimSeletor != std::string::npos) {
            linha = Trim(linha.substr(fimSeletor + 1));
            AjustarNomeRegistro(linha);
        }
        resultado += linha + "\r\n";
    }
    ArquivoFormatoTXT = resultado;
}
