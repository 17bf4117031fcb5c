/*
 * Builds oversized fiscal and INI inputs and measures how the program's own loaders cope with
 * them. The text builders turn a size, and for some cases a small fixture document, into one large
 * input; the lambdas in MedirEntradasGrandes wrap builder and loader into a preparation that
 * returns the work to run. The case table holds only those preparations, so no input exists until
 * MedirNumProcesso is handed its case. Loaders expected to refuse their input swallow the
 * exception, while the others let it out.
 */
#include "bench/BenchEntradas.h"

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "bench/LoteNFe.h"
#include "bench/Medida.h"
#include "fiscal/cte/ROZuCTe.h"
#include "fiscal/dfe/ListaDocumentos.h"
#include "fiscal/dfe/pcnRetDistDFeInt.h"
#include "fiscal/mdfe/pmdfeEventoMDFe.h"
#include "fiscal/nfe/ROZuNFe.h"
#include "fiscal/nfe/pcnNFe.h"
#include "platform/ini/IniFiles.h"
#include "platform/ini/IniValores.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/Codificacao.h"
#include "platform/rtl/Compactacao.h"
#include "platform/rtl/TextUtil.h"

namespace {

// An INI of one section of Chaves keys, loaded and each key read once.
void LerIni(const std::string& Texto, int Chaves) {
    TMemIniFile ini;
    ini.SetText(Texto);
    // Reads a sample of the keys, one in 97, so lookups grow with the section too: 10,000 keys
    // give 104 reads (0, 97, ... 9991) and 80,000 give 825.
    for (int i = 0; i < Chaves; i += 97) ini.ReadString("CTe", "chave" + std::to_string(i), "");
}

std::string TextoIni(int Chaves) {
    std::string t = "[CTe]\r\n";
    for (int i = 0; i < Chaves; ++i) t += "chave" + std::to_string(i) + "=" + std::to_string(i) + "\r\n";
    return t;
}

// One MDF-e inclusion event with Documentos shared [infDoc] groups.
std::string TextoEventoMDFe(int Documentos) {
    // The groups differ only in their section number. Each carries the same 44-digit chNFe and the
    // same cMunDescarga, so the documents are repeated ones under a single municipality code.
    std::string t = "[EVENTO001]\r\nchMDFe=" + std::string(44, '3') + "\r\ntpEvento=110115\r\n";
    for (int i = 1; i <= Documentos; ++i)
        t += "[" + SecaoNumerada("infDoc", i, 4) + "]\r\nchNFe=" + std::string(44, '1') + "\r\ncMunDescarga=1\r\n";
    return t;
}

// The NF-e fixture with its one item repeated Itens times.
std::string ComItens(const std::string& NFe, int Itens) {
    // The 6 is the length of "</det>", which puts fim just past the closing tag. The fixture must
    // hold an item, or substr throws.
    const size_t inicio = NFe.find("<det nItem="), fim = NFe.find("</det>", inicio) + 6;
    const std::string item = NFe.substr(inicio, fim - inicio);
    std::string itens;
    // The item copied must be numbered 1, since that exact attribute is what gets replaced. With
    // the closing quote in the pattern, a number such as 10 cannot match.
    for (int i = 1; i <= Itens; ++i) itens += StringReplace(item, "nItem=\"1\"", "nItem=\"" + std::to_string(i) + "\"");
    // The tail restarts at "<total", so whatever stood between the first item and the totals is
    // dropped, further items included.
    return NFe.substr(0, inicio) + itens + NFe.substr(NFe.find("<total"));
}

// A distribution reply with one packet that inflates to about Bytes of dense markup.
std::string RespostaComPacote(size_t Bytes) {
    // The filler grows 12 bytes at a time and stops once Bytes is reached, so it overshoots by at
    // most 11 bytes before the closing tags are added.
    std::string pacote = "<resEvento xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"1.00\"><xEvento>";
    while (pacote.size() < Bytes) pacote += "<a>1</a><b/>";
    pacote += "</xEvento></resEvento>";
    // Compression comes first and Base64 second, because the packet travels as text inside docZip.
    // Such repetitive markup shrinks greatly, so the reply stays small and the size appears only
    // when the packet is inflated.
    return "<retDistDFeInt xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"1.00\"><tpAmb>2</tpAmb>"
           "<cStat>138</cStat><ultNSU>1</ultNSU><maxNSU>1</maxNSU><loteDistDFeInt><docZip NSU=\"1\" "
           "schema=\"resEvento_v1.00.xsd\">" +
           CodificarBase64(CompactarGZip(pacote)) + "</docZip></loteDistDFeInt></retDistDFeInt>";
}

// The document with "a:signature " repeated to about Bytes at the start of its first name: a bare text whose load
// looks for a signature after every ":".
std::string ComNomesDeAssinatura(std::string Documento, size_t Bytes) {
    // Each repetition is 12 bytes: for 512 * 1024 = 524,288 bytes the loop adds 43,691 of them,
    // 524,292 bytes in all.
    std::string repeticao;
    while (repeticao.size() < Bytes) repeticao += "a:signature ";
    // The 7 is the length of "<xNome>", so the filler lands inside the element, ahead of the
    // original name. The document must contain that tag without attributes.
    return Documento.insert(Documento.find("<xNome>") + 7, repeticao);
}

// The document with the first letter of its first name written as a character reference with about Bytes of
// leading zeros, as XML allows.
std::string ComZerosNaReferencia(std::string Documento, size_t Bytes) {
    const size_t letra = Documento.find("<xNome>") + 7;
    // The cast keeps a byte above 127 from becoming a negative number. The letter has to be ASCII,
    // because one byte is taken as the whole code point: "T" gives 84 and the reference reads
    // &#00...084;.
    const std::string codigo = std::to_string(static_cast<unsigned char>(Documento[letra]));
    const std::string referencia = "&#" + std::string(Bytes, '0') + codigo + ";";
    // Exactly one byte is replaced, so a parser that resolves the reference gets the original name
    // back.
    return Documento.replace(letra, 1, referencia);
}

// The document with about Bytes of attributes (a0="1" a1="1" ...) on its issuer's start tag or, UmPorElemento, the
// same attributes one per empty element inside the issuer, their names starting again at a0 after Nomes of them.
std::string ComAtributos(std::string Documento, size_t Bytes, bool UmPorElemento, size_t Nomes) {
    std::string atributos;
    for (size_t n = 0; atributos.size() < Bytes; ++n) {
        // The leading space separates the attribute from the tag name or from the attribute before
        // it. With Nomes at 100 the names run a0 to a99 and then start over. Names may repeat only
        // in the one-per-element form, since XML forbids the same attribute twice in one tag.
        const std::string atributo = " a" + std::to_string(n % Nomes) + "=\"1\"";
        atributos += UmPorElemento ? "<x" + atributo + "/>" : atributo;
    }
    // Elements go just before the issuer's closing tag. Attributes go right after "<emit", 5
    // characters in, and so precede whatever the tag already holds.
    return UmPorElemento ? Documento.insert(Documento.find("</emit>"), atributos)
                         : Documento.insert(Documento.find("<emit") + 5, atributos);
}

// Loads the text into the component's list and checks what it carries, as the clerk's loads do.
template <class TComponente, class TLista>
void CarregarConferido(const std::string& Texto, TLista& (TComponente::*Lista)()) {
    // Taking the accessor as a member pointer lets one body serve both the NF-e and the CT-e
    // component, with both types deduced from it. The check must follow the load, as it examines
    // what the list then holds. Exceptions from either reach the caller.
    TComponente componente;
    (componente.*Lista)().LoadFromString(Texto);
    ConferirAssinaturasCarregadas((componente.*Lista)());
}

// Parses a distribution reply as a CT-e one. A standard exception is swallowed, so a reply that is
// refused still ends the work normally.
void LerResposta(const std::string& Texto) {
    TRetDistDFeInt r("CTe");
    r.Leitor.Arquivo = Texto;
    try {
        r.LerXml();
    } catch (const std::exception&) {
    }
}

}  // namespace

void MedirEntradasGrandes(const std::string& ArquivoNFe, const std::string& ArquivoCTe, const std::string& Pasta) {
    using TTrabalho = std::function<void()>;
    // The pattern of the lambdas below has three stages: ini(10'000) only fixes the size, calling
    // its result builds the text, and calling what that returns does the loading. Building thus
    // stays out of the work itself.
    const auto ini = [](int Chaves) {
        return [Chaves]() -> TTrabalho {
            // std::function needs a copyable closure; sharing the text means that a copy of the
            // work duplicates a pointer and not megabytes.
            auto texto = std::make_shared<std::string>(TextoIni(Chaves));
            return [texto, Chaves] { LerIni(*texto, Chaves); };
        };
    };
    const auto lote = [&Pasta](int Documentos) {
        return [&Pasta, Documentos]() -> TTrabalho {
            // Obtained during preparation, so the work begins with the path in hand. Pasta is
            // captured by reference, which holds because the cases run before this function
            // returns.
            const std::string arquivo = ArquivoLoteNFe(Pasta, Documentos);
            return [arquivo] {
                nfe::TROZuNFe componente;
                componente.NotasFiscais().LoadFromFile(arquivo);
            };
        };
    };
    // The import's way: the file's first NF-e alone is read into a model.
    const auto primeira = [&Pasta](int Documentos) {
        return [&Pasta, Documentos]() -> TTrabalho {
            const std::string arquivo = ArquivoLoteNFe(Pasta, Documentos);
            return [arquivo] {
                nfe::TROZuNFe componente;
                componente.NotasFiscais().LoadFromFile(arquivo, false, 1);
            };
        };
    };
    const auto eventoMDFe = [](int Documentos) {
        return [Documentos]() -> TTrabalho {
            auto texto = std::make_shared<std::string>(TextoEventoMDFe(Documentos));
            return [texto] {
                mdfe::TEventoMDFe evento;
                evento.LerFromIni(*texto);
            };
        };
    };
    const auto itens = [&ArquivoNFe](int Itens) {
        return [&ArquivoNFe, Itens]() -> TTrabalho {
            auto texto = std::make_shared<std::string>(ComItens(LerArquivoBytes(ArquivoNFe), Itens));
            return [texto] {
                nfe::TNFe n;
                // The larger case is meant to be refused; catching here makes the time that of
                // reaching the refusal.
                try {
                    n.SetXMLString(*texto);
                } catch (const std::exception&) {
                }
            };
        };
    };
    const auto distribuicao = [](size_t Bytes) {
        return [Bytes]() -> TTrabalho {
            auto texto = std::make_shared<std::string>(RespostaComPacote(Bytes));
            return [texto] { LerResposta(*texto); };
        };
    };
    // Arquivo is kept by reference in the returned preparation, so callers must pass a string that
    // outlives the case table, as this function's parameters do. A literal would create a
    // temporary that is gone before the case runs. Carregar is copied and decides which component
    // loads the text.
    const auto nomesDeAssinatura = [](const std::string& Arquivo, size_t Bytes, auto Carregar) {
        return [&Arquivo, Bytes, Carregar]() -> TTrabalho {
            auto texto = std::make_shared<std::string>(ComNomesDeAssinatura(LerArquivoBytes(Arquivo), Bytes));
            return [texto, Carregar] { Carregar(*texto); };
        };
    };
    // This variable does not hide the namespace of the same name: a name followed by :: is looked
    // up only among namespaces, types and templates. The same goes for cte below.
    const auto nfe = [](const std::string& Texto) { CarregarConferido(Texto, &nfe::TROZuNFe::NotasFiscais); };
    // Same load as nfe, but a refusal counts as a finished run.
    const auto recusada = [](const std::string& Texto) {
        try {
            CarregarConferido(Texto, &nfe::TROZuNFe::NotasFiscais);
        } catch (const std::exception&) {
        }
    };
    const auto zeros = [&ArquivoNFe](size_t Bytes) {
        return [&ArquivoNFe, Bytes]() -> TTrabalho {
            auto texto = std::make_shared<std::string>(ComZerosNaReferencia(LerArquivoBytes(ArquivoNFe), Bytes));
            return [texto] { CarregarConferido(*texto, &nfe::TROZuNFe::NotasFiscais); };
        };
    };
    const auto atributos = [&ArquivoNFe](size_t Bytes, bool UmPorElemento, size_t Nomes, auto Carregar) {
        return [&ArquivoNFe, Bytes, UmPorElemento, Nomes, Carregar]() -> TTrabalho {
            auto texto =
                std::make_shared<std::string>(ComAtributos(LerArquivoBytes(ArquivoNFe), Bytes, UmPorElemento, Nomes));
            return [texto, Carregar] { Carregar(*texto); };
        };
    };
    // As the modulus in ComAtributos it leaves the counter unchanged, so no name comes up twice.
    const size_t semRepetir = SIZE_MAX;
    const auto cte = [](const std::string& Texto) { CarregarConferido(Texto, &cte::TROZuCTe::Conhecimentos); };
    // Sizes of a pair stand next to each other, smaller first, so growth reads down the output.
    // The case of 100 names stands alone: its counterpart is the 8 MB line above, equal in size
    // but with all names distinct.
    const struct {
        const char* Caso;
        std::function<TTrabalho()> Preparar;
    } casos[] = {
        {"INI com 10.000 chaves numa seção", ini(10'000)},
        {"INI com 80.000 chaves numa seção", ini(80'000)},
        {"arquivo com 1.000 NF-e", lote(1'000)},
        {"arquivo com 50.000 NF-e", lote(50'000)},
        {"arquivo com 1.000 NF-e, só a primeira", primeira(1'000)},
        {"arquivo com 50.000 NF-e, só a primeira", primeira(50'000)},
        {"evento MDF-e INI com 1.000 documentos", eventoMDFe(1'000)},
        {"evento MDF-e INI com 9.000 documentos", eventoMDFe(9'000)},
        {"NF-e com 990 itens, lida", itens(990)},
        {"NF-e com 20.000 itens, recusada", itens(20'000)},
        {"distribuição: pacote de 4 MB", distribuicao(4'000'000)},
        {"distribuição: pacote de 31 MB", distribuicao(31'000'000)},
        {"NF-e, nome com 0,5 MB de a:signature", nomesDeAssinatura(ArquivoNFe, 512 * 1024, nfe)},
        {"NF-e, nome com 8 MB de a:signature", nomesDeAssinatura(ArquivoNFe, 8 * 1024 * 1024, nfe)},
        {"CT-e, nome com 0,5 MB de a:signature", nomesDeAssinatura(ArquivoCTe, 512 * 1024, cte)},
        {"CT-e, nome com 8 MB de a:signature", nomesDeAssinatura(ArquivoCTe, 8 * 1024 * 1024, cte)},
        {"NF-e, 1 MB de atributos numa marca", atributos(1024 * 1024, false, semRepetir, recusada)},
        {"NF-e, 8 MB de atributos numa marca", atributos(8 * 1024 * 1024, false, semRepetir, recusada)},
        {"NF-e, 1 MB de atributos, um por elemento", atributos(1024 * 1024, true, semRepetir, recusada)},
        {"NF-e, 8 MB de atributos, um por elemento", atributos(8 * 1024 * 1024, true, semRepetir, recusada)},
        {"NF-e, 8 MB de atributos de 100 nomes, lida", atributos(8 * 1024 * 1024, true, 100, nfe)},
        {"NF-e, nome com referência de 1 MB de zeros", zeros(1024 * 1024)},
        {"NF-e, nome com referência de 8 MB de zeros", zeros(8 * 1024 * 1024)},
    };
    std::printf(
        "\nentradas grandes, cada caso num processo próprio (tempo do trabalho; pico de memória do processo, "
        "a entrada incluída)\n");
    for (const auto& c : casos) {
        const TMedidaProcesso m = MedirNumProcesso(c.Preparar);
        // Microseconds become milliseconds and KB become MB: 2,500 prints as 2.5 ms and 51,200 as
        // 50.0 MB.
        std::printf("  %-44s %10.1f ms %8.1f MB\n", c.Caso, m.Micros / 1000, m.PicoKB / 1024.0);
    }
}
