/*
 * Writes the distDFeInt request, which asks for documents by one of three keys: a single NSU, an
 * access key or the last NSU received. GerarXML writes the common fields, picks one query group
 * from whichever key is filled, and returns whether alerts were recorded. Both NSU queries go
 * through GerarNSU, which relies on FormatarNSU for the fixed width.
 */
#include "fiscal/dfe/pcnDistDFeInt.h"

#include <utility>

#include "fiscal/xml/ROZuChaveAcesso.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/TextUtil.h"

namespace {

constexpr size_t TamanhoNSU = 15;

namespace distdfe {
inline constexpr TCampoLayout tpAmb{"A03", "tpAmb", tcStr, 1, 1, 1, "Identificação do Ambiente"};
inline constexpr TCampoLayout cUFAutor{"A04", "cUFAutor", tcInt, 2, 2, 0, "Sigla da UF"};
}  // namespace distdfe

}  // namespace

bool FormatarNSU(const std::string& Texto, std::string& NSU15) {
    // The output is assigned before the checks, so after a failure GerarNSU still has a text to
    // write. "120" becomes "000000000000120".
    NSU15 = Trim(Texto);
    if (NSU15.size() > TamanhoNSU) return false;
    for (char c : NSU15)
        if (c < '0' || c > '9') return false;
    NSU15 = PadLeft(NSU15, TamanhoNSU, '0');
    return true;
}

TDistDFeInt::TDistDFeInt(std::string AVersao, std::string ANameSpace, std::string AtagGrupoMsg,
                         std::string AtagconsChDFe, std::string AtagchDFe, bool AGerarcUFAutor)
    : FVersao(std::move(AVersao)),
      FNameSpace(std::move(ANameSpace)),
      FtagGrupoMsg(std::move(AtagGrupoMsg)),
      FtagconsChDFe(std::move(AtagconsChDFe)),
      FtagchDFe(std::move(AtagchDFe)),
      FGerarcUFAutor(AGerarcUFAutor) {}

void TDistDFeInt::GerarNSU(const char* ID, const char* TAG, const char* Descricao, const std::string& Valor) {
    std::string nsu;
    bool valido = FormatarNSU(Valor, nsu);
    Gerador.wCampo(tcStr, ID, TAG, 1, TamanhoNSU, 1, nsu, Descricao);
    if (!valido) Gerador.wAlerta(ID, TAG, Descricao, "NSU inválido: use de 1 a 15 dígitos");
}

bool TDistDFeInt::GerarXML() {
    Gerador.ArquivoFormatoXML.clear();
    Gerador.ListaDeAlertas.Clear();

    // An empty wrapper name means no wrapper at all, and the matching test at the end must stay
    // the same for the tags to balance.
    if (!FtagGrupoMsg.empty()) Gerador.wGrupo(FtagGrupoMsg);
    Gerador.wGrupo("distDFeInt " + FNameSpace + " versao=\"" + FVersao + "\"");
    Gerador.wCampo(distdfe::tpAmb, TipoAmbienteToStr(tpAmb));
    if (FGerarcUFAutor) Gerador.wCampo(distdfe::cUFAutor, cUFAutor);
    Gerador.wCampoCNPJCPF("A05", "A06", CNPJCPF);

    if (!NSU.empty()) {
        Gerador.wGrupo("consNSU");
        GerarNSU("A10", "NSU", "NSU específico", NSU);
        Gerador.wGrupo("/consNSU");
    } else if (!Chave.empty()) {
        Gerador.wGrupo(FtagconsChDFe);
        Gerador.wCampo(tcStr, "A12", FtagchDFe, 44, 44, 1, Chave, "Chave do DFe");
        // The key is checked apart from the length given to wCampo, since 44 characters alone do
        // not make a valid key.
        if (!ChaveAcessoCorreta(Chave)) Gerador.wAlerta("A12", FtagchDFe, "Chave do DFe", "Chave do DFe inválida");
        Gerador.wGrupo("/" + FtagconsChDFe);
    } else {
        // This is also the branch of an object with no key filled, so a query group is written in
        // every case.
        Gerador.wGrupo("distNSU");
        GerarNSU("A08", "ultNSU", "Último NSU recebido pela Empresa", ultNSU);
        Gerador.wGrupo("/distNSU");
    }

    Gerador.wGrupo("/distDFeInt");
    if (!FtagGrupoMsg.empty()) Gerador.wGrupo("/" + FtagGrupoMsg);
    return Gerador.ListaDeAlertas.Count() == 0;
}

std::string TDistDFeInt::ObterNomeArquivo() const {
    return FormatDateTime("yyyymmddhhnnss", Now()) + "-con-dist-dfe.xml";
}
