/*
 * Writes the request that voids a range of numbers and reads a saved one back. GerarXML composes
 * the ID, writes infInut field by field while recording alerts, then places the signature before
 * the root closes. Reading goes over the same text twice: this object's Leitor takes the request
 * and the signature, then a separate TRetInutCTe takes the reply, whose values are copied into
 * RetInutCTe. An exception while reading becomes false, and fields filled before it stay filled.
 */
#include "fiscal/cte/pcteInutCTe.h"

#include <exception>

#include "fiscal/cte/pcteProcCTe.h"
#include "fiscal/dfe/MensagensDFe.h"
#include "fiscal/dfe/XmlExterno.h"
#include "fiscal/xml/ROZuCalcDigito.h"
#include "fiscal/xml/pcnAuxiliar.h"
#include "platform/rtl/TextUtil.h"

namespace cte {

namespace {

// The two numbers after the type are the size limits: serie takes 1 to 3 digits, xJust 15 to 255
// characters.
constexpr TCampoLayout CampoTpAmb{"DP05", "tpAmb", tcStr, 1, 1, 1, "Identificação do Ambiente"};
constexpr TCampoLayout CampoXServ{"DP06", "xServ", tcStr, 10, 10, 1, "Descrição do serviço"};
constexpr TCampoLayout CampoCUF{"DP07", "cUF", tcInt, 2, 2, 1, "Código do UF (Unidade da Federação)"};
constexpr TCampoLayout CampoAno{"DP08", "ano", tcInt, 2, 2, 1, "Ano"};
constexpr TCampoLayout CampoCNPJ{"DP09", "CNPJ", tcStr, 14, 14, 1, "CNPJ(MF)"};
constexpr TCampoLayout CampoMod{"DP10", "mod", tcInt, 2, 2, 1, "Modelo"};
constexpr TCampoLayout CampoSerie{"DP11", "serie", tcInt, 1, 3, 1, "Série do Documento Fiscal"};
constexpr TCampoLayout CampoNCTIni{"DP12", "nCTIni", tcInt, 1, 9, 1, "Numero inicial"};
constexpr TCampoLayout CampoNCTFin{"DP13", "nCTFin", tcInt, 1, 9, 1, "Numero final"};
constexpr TCampoLayout CampoXJust{"CP14", "xJust", tcStr, 15, 255, 1, "Justificativa"};

// "ID" and the digits of every field but the year; 41 characters with a 14-digit CNPJ.
constexpr size_t TamanhoMinimoID = 39;
constexpr int AnoBase = 2000;
const std::string MsgInvalido = "Conteúdo inválido";

// Takes the alert's id, tag and description from the layout row, so it names the field exactly as
// that row does.
void AlertaInvalido(TGerador& Gerador, const TCampoLayout& Campo) {
    Gerador.wAlerta(Campo.ID, Campo.TAG, Campo.Descricao, MsgInvalido);
}

}  // namespace

bool TinutCTe::GerarXML() {
    ReiniciarGerador(Gerador);
    // Built before infInut opens because it becomes that group's Id attribute. State 35, model 57,
    // series 1 and numbers 10 to 12 give "ID35", the CNPJ digits, "57", "001", "000000010" and
    // "000000012".
    ID = "ID" + NumeroComZeros(cUF, 2) + SomenteDigitos(CNPJ) + NumeroComZeros(modelo, 2) + NumeroComZeros(serie, 3) +
         NumeroComZeros(nCTIni, 9) + NumeroComZeros(nCTFin, 9);

    Gerador.wGrupo(std::string("inutCTe xmlns=\"") + NAME_SPACE_CTE + "\" versao=\"" + Versao + "\"");
    Gerador.wGrupo("infInut Id=\"" + ID + "\"");
    // With every number within its width, the parts other than the CNPJ take 27 characters, so
    // this alert appears when the CNPJ has fewer than 12 digits; 12 or 13 digits pass here and are
    // left to CNPJValido below.
    if (ID.size() < TamanhoMinimoID) Gerador.wAlerta("DP04", "ID", "", "ID de inutilização inválido");

    Gerador.wCampo(CampoTpAmb, TipoAmbienteToStr(tpAmb));
    Gerador.wCampo(CampoXServ, "INUTILIZAR");
    Gerador.wCampo(CampoCUF, cUF);
    if (!CodigoUFValido(cUF)) AlertaInvalido(Gerador, CampoCUF);
    // A year already shortened, such as 23, is not above 2000 and passes unchanged, so generating
    // twice writes the same year.
    if (ano > AnoBase) ano -= AnoBase;
    Gerador.wCampo(CampoAno, ano);
    Gerador.wCampo(CampoCNPJ, SomenteDigitos(CNPJ));
    if (!CNPJValido(CNPJ)) AlertaInvalido(Gerador, CampoCNPJ);
    Gerador.wCampo(CampoMod, modelo);
    Gerador.wCampo(CampoSerie, serie);
    Gerador.wCampo(CampoNCTIni, nCTIni);
    Gerador.wCampo(CampoNCTFin, nCTFin);
    // Equal numbers are accepted: they describe a range of a single number.
    if (nCTFin < nCTIni)
        Gerador.wAlerta(CampoNCTFin.ID, CampoNCTFin.TAG, CampoNCTFin.Descricao,
                        "O numero final não pode ser menor que o inicial");
    Gerador.wCampo(CampoXJust, JustificativaFiltrada(xJust));
    Gerador.wGrupo("/infInut");

    // The signature belongs beside infInut and inside inutCTe, hence its place between the two
    // closing tags.
    signature.EscreverEm(Gerador);
    Gerador.wGrupo("/inutCTe");
    return Gerador.ListaDeAlertas.Empty();
}

bool TinutCTe::LerXML(const std::string& CaminhoArquivo) {
    try {
        // The try is here for loading the file; LerXMLFromString already turns its own exceptions
        // into false.
        return LerXMLFromString(LerArquivoXMLExterno(CaminhoArquivo));
    } catch (const std::exception&) {
        return false;
    }
}

bool TinutCTe::LerXMLFromString(const std::string& AXML) {
    try {
        Leitor.Arquivo = AXML;
        PrepararRetorno(Leitor);
        LerPedido();
        LerAssinatura();

        // The reply is read from the original AXML by an object of its own, so it does not depend
        // on where the request reading left Leitor.
        TRetInutCTe retorno;
        retorno.Leitor.Arquivo = AXML;
        const bool lido = retorno.LerXml();
        // ID is still empty when no infInut was found or it had no Id; the reply then supplies
        // both values. An ID held from before is kept if the text has no infInut.
        if (ID.empty()) {
            ID = retorno.Id;
            tpAmb = retorno.tpAmb;
        }
        // The copy is made whatever lido says, so an unsuccessful reply reading also replaces
        // earlier values. Going field by field leaves RetInutCTe.Leitor untouched.
        RetInutCTe.Id = retorno.Id;
        RetInutCTe.tpAmb = retorno.tpAmb;
        RetInutCTe.verAplic = retorno.verAplic;
        RetInutCTe.cStat = retorno.cStat;
        RetInutCTe.xMotivo = retorno.xMotivo;
        RetInutCTe.cUF = retorno.cUF;
        RetInutCTe.xJust = retorno.xJust;
        RetInutCTe.ano = retorno.ano;
        RetInutCTe.CNPJ = retorno.CNPJ;
        RetInutCTe.Modelo = retorno.Modelo;
        RetInutCTe.Serie = retorno.Serie;
        RetInutCTe.nCTIni = retorno.nCTIni;
        RetInutCTe.nCTFin = retorno.nCTFin;
        RetInutCTe.dhRecbto = retorno.dhRecbto;
        RetInutCTe.nProt = retorno.nProt;
        return lido;
    } catch (const std::exception&) {
        return false;
    }
}

void TinutCTe::LerPedido() {
    // Without infInut the request fields keep their earlier values.
    if (Leitor.rExtrai(1, "infInut").empty()) return;
    ID = Leitor.rAtributo("Id").ToString();
    // The version sits on inutCTe in the files written here, so it stays empty for them.
    Versao = Leitor.rAtributo("versao").ToString();
    bool ok = false;
    tpAmb = StrToTipoAmbiente(ok, LerTexto(Leitor, "tpAmb"));
    cUF = LerInteiro(Leitor, "cUF");
    ano = LerInteiro(Leitor, "ano");
    CNPJ = LerTexto(Leitor, "CNPJ");
    modelo = LerInteiro(Leitor, "mod");
    serie = LerInteiro(Leitor, "serie");
    nCTIni = LerInteiro(Leitor, "nCTIni");
    nCTFin = LerInteiro(Leitor, "nCTFin");
    xJust = LerTexto(Leitor, "xJust");
}

// LerPedido leaves the reader on infInut, while the signature lies outside that group, so the
// search is widened to the whole text again.
void TinutCTe::LerAssinatura() {
    // The first signature of the text, with a namespace prefix or without.
    Leitor.Grupo = Leitor.Arquivo;
    signature.Ler(Leitor);
}

}  // namespace cte
