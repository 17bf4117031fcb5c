// The services table and the schema files: which address answers a service, and which schema validates it.

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <vector>

#include "fiscal/dfe/ROZuDFe.h"
#include "fiscal/dfe/ROZuDFeConfiguracoes.h"
#include "fiscal/xml/ROZuException.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/Decimal.h"
#include "platform/rtl/TextUtil.h"

namespace {

std::string Aspas(const std::string& Texto) { return "\"" + Texto + "\""; }

bool Contem(const std::vector<std::string>& Lista, const std::string& Nome) {
    return std::any_of(Lista.begin(), Lista.end(), [&](const std::string& s) { return SameText(s, Nome); });
}

}  // namespace

// Copies the services table from the settings into FPIniParams. With ApenasSeNecessario the copy
// is made once, so later edits to Params stay unseen until a call with false. Such a call rebuilds
// from the Params text in memory; LerParams runs only when that text is empty.
void TROZuDFe::CarregarIniServicos(bool ApenasSeNecessario) {
    if (ApenasSeNecessario && FPIniParamsCarregado) return;
    TWebServicesConf& ws = Configuracoes().WebServices();
    if (ws.Params.Empty()) ws.LerParams();
    FPIniParams.SetText(ws.Params.Text());
    FPIniParamsCarregado = true;
}

// Finds the value of a service key and lowers Versao to the version that key carries. Asked for
// 4.00 with only the _3.00 and _3.10 keys present, it answers from _3.10 and sets Versao to 3.10.
// When no version fits, Versao becomes 0 and the plain key without a suffix is read. A section
// that does not exist gives an empty text and leaves Versao untouched.
std::string TROZuDFe::LerServicoChaveDeParams(const std::string& NomeSessao, const std::string& NomeServico,
                                              double& Versao) {
    CarregarIniServicos(true);
    if (!FPIniParams.SectionExists(NomeSessao)) return "";

    double melhor = Versao;
    const std::string prefixo = UpperCase(NomeServico + "_");
    std::string chave = prefixo + FormatarDecimal(Versao, 2, '.');
    // Zero marks the exact key as missing or empty and is also the floor of the search below.
    if (FPIniParams.ReadString(NomeSessao, chave, "").empty()) melhor = 0;

    if (melhor == 0) {
        // The highest version not above the one asked; among equal versions the first key in table order.
        for (const std::string& nome : FPIniParams.ReadSection(NomeSessao)) {
            // Both sides are in upper case, so keys match whatever their spelling; chave keeps the
            // table's own.
            if (!StartsStr(prefixo, UpperCase(nome))) continue;
            // A suffix that is no number converts to 0 and so can never beat melhor.
            const double v = ConverterVersao(nome.substr(prefixo.size()));
            if (v > melhor && v <= Versao) {
                melhor = v;
                chave = nome;
            }
        }
    }

    Versao = melhor;
    return FPIniParams.ReadString(NomeSessao, melhor <= 0 ? NomeServico : chave, "");
}

// Reads the namespace and action through two keys of the address section, WSDL and SoapAction,
// each holding the name of another section to search. A missing pointer gives an empty text, not
// an error. The table must already be loaded, since FPIniParams is read here directly.
void TROZuDFe::LerPonteiros(const std::string& Sessao, const std::string& NomeServico, double Versao,
                            std::string& Servico, std::string& SoapAction) {
    // Each pointer lookup gets its own copy of the version: the version handed back is the address key's.
    const std::string secaoWSDL = FPIniParams.ReadString(Sessao, "WSDL", "");
    double v = Versao;
    Servico = secaoWSDL.empty() ? "" : LerServicoChaveDeParams(secaoWSDL, NomeServico, v);
    const std::string secaoAction = FPIniParams.ReadString(Sessao, "SoapAction", "");
    v = Versao;
    SoapAction = secaoAction.empty() ? "" : LerServicoChaveDeParams(secaoAction, NomeServico, v);
}

// Starts at the section of the model, state and environment, such as "NFe_SP_H", and follows its
// "Usar" entries until one section yields an address. It returns only with a filled URL; a dead
// end raises. Versao goes in as the version wanted and is replaced only at the end, by the version
// settled on.
void TROZuDFe::LerServicoDeParams(const std::string& ModeloDFe, const std::string& UF, TpcnTipoAmbiente TipoAmbiente,
                                  const std::string& NomeServico, double& Versao, std::string& URL,
                                  std::string& Servico, std::string& SoapAction) {
    if (ModeloDFe.empty()) throw VIVOvOVaRuruvizir("ModeloDFe não pode ser vazio");
    if (UF.empty()) throw VIVOvOVaRuruvizir("UF não pode ser vazia");
    CarregarIniServicos(true);

    const std::string& recurso = Configuracoes().WebServices().ResourceName;
    std::string sessao = ModeloDFe + "_" + UF + "_" + (TipoAmbiente == taProducao ? "P" : "H");
    double versaoTemp = Versao;
    URL = LerServicoChaveDeParams(sessao, NomeServico, versaoTemp);
    LerPonteiros(sessao, NomeServico, versaoTemp, Servico, SoapAction);

    // Sections visited on the way, compared whole and without case: a redirection back to any of them is a loop.
    std::vector<std::string> visitadas;
    while (URL.empty()) {
        if (!sessao.empty()) {
            // Each pass adds a new section name or raises here, so the search must end.
            if (Contem(visitadas, sessao))
                throw VIVOvOVaRuruvizir("Redirecionamento circular detectado: Sessão " + Aspas(sessao) +
                                        " no arquivo " + Aspas(recurso));
            visitadas.push_back(sessao);
        }
        // The key lookup gives the same empty text for a missing section and a missing key; this
        // check tells them apart for the error message.
        if (!FPIniParams.SectionExists(sessao))
            throw VIVOvOVaRuruvizir("Sessão " + Aspas(sessao) + ", não encontrada no arquivo " + Aspas(recurso));
        const std::string usar = FPIniParams.ReadString(sessao, "Usar", "");
        if (usar.empty())
            throw VIVOvOVaRuruvizir("URL para o serviço " + Aspas(NomeServico) + " não encontrada na sessão " +
                                    Aspas(sessao) + " no arquivo " + Aspas(recurso));
        sessao = usar;
        // The failed lookup may have lowered versaoTemp to 0, so each section is searched again
        // from the version first asked for.
        versaoTemp = Versao;
        URL = LerServicoChaveDeParams(sessao, NomeServico, versaoTemp);
        // Overwrites what the previous section gave, so namespace and action come from the section
        // that supplied the address.
        LerPonteiros(sessao, NomeServico, versaoTemp, Servico, SoapAction);
    }

    const std::string schema = SchemaDoServico(NomeServico);
    if (!schema.empty()) {
        // The schema search also starts from the version asked for, not from the address key's,
        // and its result takes precedence. With 4.00 asked, an address key of 3.10 and a 4.00
        // schema file, Versao ends as 4.00. Only the version is used here; the returned path is
        // dropped. An empty schema folder raises and so fails the whole lookup.
        double versaoSchema = Versao;
        LocalizarArquivoSchema(schema, versaoSchema);
        if (versaoSchema > 0) versaoTemp = versaoSchema;
    }
    // When neither the key nor a schema gave a version, the caller keeps the one it passed.
    if (versaoTemp > 0) Versao = versaoTemp;
}

void TROZuDFe::LerServicoDeParams(const std::string& ModeloDFe, const std::string& UF, TpcnTipoAmbiente TipoAmbiente,
                                  const std::string& NomeServico, double& Versao, std::string& URL) {
    std::string servico, soapAction;
    LerServicoDeParams(ModeloDFe, UF, TipoAmbiente, NomeServico, Versao, URL, servico, soapAction);
}

// Works on a copy of VersaoBase and returns what the full lookup made of it, so it raises the same
// errors when no address is found.
double TROZuDFe::LerVersaoDeParams(const std::string& ModeloDFe, const std::string& UF, TpcnTipoAmbiente TipoAmbiente,
                                   const std::string& NomeServico, double VersaoBase) {
    double versao = VersaoBase;
    std::string url;
    LerServicoDeParams(ModeloDFe, UF, TipoAmbiente, NomeServico, versao, url);
    return versao;
}

std::string TROZuDFe::LerURLDeParams(const std::string& ModeloDFe, const std::string& UF, TpcnTipoAmbiente TipoAmbiente,
                                     const std::string& NomeServico, double VersaoBase) {
    double versao = VersaoBase;
    std::string url;
    LerServicoDeParams(ModeloDFe, UF, TipoAmbiente, NomeServico, versao, url);
    return url;
}

// An empty name means no schema: LerServicoDeParams then keeps the address key's version and
// GerarNomeArqSchemaServico returns an empty path.
std::string TROZuDFe::SchemaDoServico(const std::string& /*NomeServico*/) { return ""; }

// Takes the text between the separator and ".xsd": with "_v" as separator, "MDFe_v3.00.xsd" gives
// "3.00". Without a separator the result is empty, which ConverterVersao turns into 0.
std::string TROZuDFe::ExtrairVersaoSchema(const std::string& NomeArquivo) {
    const size_t inicio = NomeArquivo.find(FPSeparadorVersaoSchema);
    if (inicio == std::string::npos) return "";
    const size_t de = inicio + std::char_traits<char>::length(FPSeparadorVersaoSchema);
    const size_t fim = NomeArquivo.find(".xsd", de);
    return NomeArquivo.substr(de, fim == std::string::npos ? std::string::npos : fim - de);
}

std::string TROZuDFe::FormatarVersao(double Versao) { return Versao <= 0 ? "" : FormatarDecimal(Versao, 2, '.'); }

// Accepts a comma or a point, so "3,10" and "3.10" are equal. The whole text must be a number:
// "3.00a" gives 0, which callers treat as no version.
double TROZuDFe::ConverterVersao(const std::string& Texto) {
    const std::string t = StringReplace(Trim(Texto), ",", ".");
    double v = 0;
    const auto [fim, erro] = std::from_chars(t.data(), t.data() + t.size(), v);
    return t.empty() || erro != std::errc() || fim != t.data() + t.size() ? 0 : v;
}

// Returns the path of the schema file for Versao, or of the nearest lower version, and sets Versao
// to the version found. With 3.00 and 3.10 on disk, asking for 4.00 gives the 3.10 file. If
// nothing fits, the path is empty and Versao is 0. A Versao of 0 looks for the name without a
// version.
std::string TROZuDFe::LocalizarArquivoSchema(const std::string& Schema, double& Versao) {
    if (Schema.empty()) return "";

    const std::string pasta = Configuracoes().Arquivos().PathSchemas();
    // The folder is listed once and kept; a changed path setting drops the list, but files added
    // later to the same folder do not.
    if (pasta != FPathSchemas) {
        FListaDeSchemas.Clear();
        FPathSchemas = pasta;
    }
    if (FListaDeSchemas.Empty()) {
        std::vector<std::string> nomes;
        std::error_code ec;
        // With the error code, a missing or unreadable folder ends the loop instead of throwing,
        // and then meets the empty-list error below.
        for (std::filesystem::directory_iterator it(pasta, ec), fim; !ec && it != fim; it.increment(ec)) {
            const std::string nome = it->path().filename().string();
            if (nome.size() > 4 && SameText(nome.substr(nome.size() - 4), ".xsd") &&
                nome.find("..") == std::string::npos)
                nomes.push_back(nome);
        }
        if (nomes.empty()) throw VIVOvOVaRuruvizir("Nenhum arquivo de Schema encontrado na pasta: \r\n" + pasta);
        // Directory order is unspecified; sorting keeps the choice from depending on it.
        std::sort(nomes.begin(), nomes.end(),
                  [](const std::string& a, const std::string& b) { return UpperCase(a) < UpperCase(b); });
        for (const std::string& nome : nomes) FListaDeSchemas.Add(nome);
    }

    const std::string prefixo = Schema + FPSeparadorVersaoSchema;
    const std::string desejado = (Versao != 0 ? prefixo + FormatarVersao(Versao) : Schema) + ".xsd";
    std::string resultado;
    if (FListaDeSchemas.IndexOf(desejado) >= 0) {
        resultado = FListaDeSchemas[FListaDeSchemas.IndexOf(desejado)];
    } else {
        // Without case, as the exact name: a package may spell a file "mdfe_v3.00.xsd" for the schema "MDFe".
        double achada = 0;
        if (Versao > 0)
            for (const std::string& nome : FListaDeSchemas) {
                if (!StartsText(prefixo, nome)) continue;
                const double v = ConverterVersao(ExtrairVersaoSchema(nome));
                if (v > 0 && v > achada && v <= Versao) {
                    resultado = nome;
                    achada = v;
                }
            }
        Versao = achada;
    }
    return resultado.empty() ? "" : pasta + resultado;
}

// VersaoServico is a copy, so the caller does not learn when a lower version was chosen.
std::string TROZuDFe::GerarNomeArqSchemaServico(const std::string& NomeServico, double VersaoServico) {
    const std::string schema = SchemaDoServico(NomeServico);
    if (schema.empty()) return "";
    return LocalizarArquivoSchema(schema, VersaoServico);
}

// Composes the path from its parts without looking at the disk, so the file may not exist.
std::string TROZuDFe::NomeArqSchemaVersao(const std::string& Nome, double Versao) {
    if (Versao == 0) return "";
    return CaminhoComBarra(Configuracoes().Arquivos().PathSchemas()) + Nome + FPSeparadorVersaoSchema +
           FormatarDecimal(Versao, 2, '.') + ".xsd";
}
