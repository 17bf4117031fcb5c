/*
 * Reads a folder of NF-e summaries into rows, one file at a time, so that a bad file costs its own
 * row and not the run. LerResumosNFe lists and sorts the names, then passes each text to
 * LerResumoNFe, whose helpers raise on a missing or malformed value; the loop catches that and
 * logs it. RemoverZerosEsquerda is independent of this reading.
 */
#include "app/mdfe/ResumosNFe.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <system_error>

#include "fiscal/dfe/XmlExterno.h"
#include "fiscal/xml/XmlComentarios.h"
#include "fiscal/xml/pcnLeitor.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/Decimal.h"
#include "platform/rtl/Excecoes.h"
#include "platform/rtl/TextUtil.h"

namespace {

namespace fs = std::filesystem;

constexpr std::string_view Sufixo = "-resnfe.xml";

bool EhResumo(const std::string& Nome) {
    // The name is lowered before the comparison, so Sufixo must itself stay in lower case. A name
    // that is nothing but the suffix does not count.
    return Nome.size() > Sufixo.size() && LowerCase(Nome.substr(Nome.size() - Sufixo.size())) == Sufixo;
}

std::vector<std::string> ArquivosResumo(const std::string& Pasta) {
    std::vector<std::string> nomes;
    std::error_code erro;
    // With the error code, a missing or unreadable folder gives an empty list instead of an
    // exception.
    for (fs::directory_iterator i(Pasta, erro), fim; !erro && i != fim; i.increment(erro))
        if (i->is_regular_file(erro) && EhResumo(i->path().filename().string()))
            nomes.push_back(i->path().filename().string());
    // Directory order is unspecified; sorting makes the row order and the log numbers repeatable.
    std::sort(nomes.begin(), nomes.end());
    return nomes;
}

// A value the summary must carry.
std::string Exigido(TLeitor& Leitor, const char* Tag) {
    std::string valor = Trim(Leitor.rCampo(tcStr, Tag).ToString());
    if (valor.empty()) throw EROZuException(std::string("resumo sem ") + Tag);
    return valor;
}

// The day of "yyyy-mm-ddThh:mm:ss..." from its characters.
TDateTime DiaDe(const std::string& DhEmi) {
    // Gives -1, no valid date part, when the text is too short or the slice is not wholly a
    // number.
    const auto numero = [&](size_t Inicio, size_t Tamanho) {
        int valor = -1;
        const char* fim = DhEmi.data() + Inicio + Tamanho;
        if (DhEmi.size() < Inicio + Tamanho || std::from_chars(DhEmi.data() + Inicio, fim, valor).ptr != fim) return -1;
        return valor;
    };
    TDateTime dia = 0;
    // "2024-03-15T23:30:00-03:00" gives 2024, 3 and 15; the time and offset are not looked at, so
    // no time zone can shift the day.
    if (!TryEncodeDate(numero(0, 4), numero(5, 2), numero(8, 2), dia)) throw EROZuException("dhEmi inválido: " + DhEmi);
    return dia;
}

double ValorDe(const std::string& VNF) {
    double valor = 0;
    const char* fim = VNF.data() + VNF.size();
    // Parsing must reach the end of the text: "1234.50" passes, while "1234,50" stops at the comma
    // and "1e5" at the letter, and both raise.
    if (std::from_chars(VNF.data(), fim, valor, std::chars_format::fixed).ptr != fim)
        throw EROZuException("vNF inválido: " + VNF);
    return ArredondarDecimal(valor, 2);
}

}  // namespace

TResumoNFe LerResumoNFe(const std::string& Texto, const std::string& Origem, std::string& Chave, std::string& Nome) {
    VerificarXMLExterno(Texto, Origem);
    TLeitor leitor;
    leitor.Arquivo = RetirarComentariosXML(Texto);
    if (leitor.rExtrai(1, "resNFe").empty()) throw EROZuException(Origem + ": não é um resumo de NF-e");
    // Both are filled before the required fields are checked, so the caller can still name the
    // file's key and issuer when a later field raises.
    Chave = Trim(leitor.rCampo(tcStr, "chNFe").ToString());
    Nome = Trim(leitor.rCampo(tcStr, "xNome").ToString());
    TResumoNFe r;
    r.Chave = Exigido(leitor, "chNFe");
    r.Cnpj = Exigido(leitor, "CNPJ");
    r.Razao = Exigido(leitor, "xNome");
    r.IE = Exigido(leitor, "IE");
    r.Dtemissao = DiaDe(Exigido(leitor, "dhEmi"));
    r.TipoOP = Exigido(leitor, "tpNF");
    r.Valor = ValorDe(Exigido(leitor, "vNF"));
    r.Protocolo = Exigido(leitor, "nProt");
    r.SituacaoNF = Exigido(leitor, "cSitNFe");
    return r;
}

TLeituraResumos LerResumosNFe(const std::string& Pasta, const std::function<void(int Lidos, int Total)>& AoLer) {
    const std::string pasta = CaminhoComBarra(Pasta);
    const std::vector<std::string> nomes = ArquivosResumo(pasta);
    TLeituraResumos leitura;
    leitura.Resumos.reserve(nomes.size());
    for (size_t n = 0; n < nomes.size(); ++n) {
        // Fresh for each file, so a failure before the key is read logs an empty key, not the
        // previous file's.
        std::string chave, nome;
        try {
            const TResumoNFe resumo = LerResumoNFe(LerArquivoXMLExterno(pasta + nomes[n]), nomes[n], chave, nome);
            leitura.Log.push_back(std::to_string(n) + " " + resumo.Chave);
            leitura.Resumos.push_back(resumo);
        } catch (const std::exception&) {
            leitura.Log.push_back(std::to_string(n) + " " + chave);
            leitura.Log.push_back("erro carregando xml " + chave + " cliente " + nome);
        }
        // Outside the try, so failed files count as progress too, and an exception from AoLer ends
        // the run.
        if (AoLer) AoLer(static_cast<int>(n + 1), static_cast<int>(nomes.size()));
    }
    return leitura;
}

std::string RemoverZerosEsquerda(const std::string& Texto) {
    size_t fim = Texto.size();
    while (fim > 0 && static_cast<unsigned char>(Texto[fim - 1]) < 33) --fim;
    // Stopping one short of the end keeps a lone "0". Text made only of characters below code 33
    // has already shrunk to nothing and gives an empty string.
    size_t inicio = 0;
    while (inicio + 1 < fim && (static_cast<unsigned char>(Texto[inicio]) < 33 || Texto[inicio] == '0')) ++inicio;
    return Texto.substr(inicio, fim - inicio);
}
