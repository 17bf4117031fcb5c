/*
 * Writes the request that gives up a range of NF-e numbers, and reads a stored request or its
 * reply back into the same object. Writing computes the Id, resets the generator, then emits
 * infInut, the signature and the closing root, gathering broken rules as alerts. Reading takes the
 * request's fields first, then the signature, then runs a separate TRetInutNFe over the same text
 * and copies its values into RetInutNFe. The state code decides in both directions how the
 * issuer's document is treated, so it has to be known before the document.
 */
#include "fiscal/nfe/pcnInutNFe.h"

#include <exception>

#include "fiscal/dfe/MensagensDFe.h"
#include "fiscal/dfe/XmlExterno.h"
#include "fiscal/nfe/pcnConversaoNFe.h"
#include "fiscal/nfe/pcnMensagensNFeCampos.h"
#include "fiscal/xml/GeradorLayout.h"
#include "fiscal/xml/LeitorLayout.h"
#include "fiscal/xml/ROZuCalcDigito.h"
#include "fiscal/xml/pcnAuxiliar.h"
#include "platform/rtl/TextUtil.h"

namespace nfe {

namespace {

using namespace leitura;
namespace LInut = layout::inut;

// "ID" followed by 41 digits when the issuer's document has 14.
constexpr size_t TamanhoID = 43;
constexpr int32_t AnoBase = 2000;
constexpr size_t DigitosCPF = 11;

// Records the alert only; the caller goes on writing the request.
void AlertaInvalido(TGerador& Gerador, const TCampoLayout& Campo) {
    Gerador.wAlerta(Campo.ID, Campo.TAG, Campo.Descricao, TGerador::MsgInvalido);
}

// The request's fields around the issuer's document.
const Campo<TinutNFe> CamposAntes[] = {
    Enu<&TinutNFe::tpAmb, StrToTipoAmbiente>(LInut::tpAmb),
    Int(LInut::cUF, &TinutNFe::cUF),
    Int(LInut::ano, &TinutNFe::ano),
};
// Kept apart from CamposAntes because the document is read between the two tables, and that step
// needs the cUF the first table fills.
const Campo<TinutNFe> CamposDepois[] = {
    Int(LInut::mod, &TinutNFe::modelo),    Int(LInut::serie, &TinutNFe::serie), Int(LInut::nNFIni, &TinutNFe::nNFIni),
    Int(LInut::nNFFin, &TinutNFe::nNFFin), Txt(LInut::xJust, &TinutNFe::xJust),
};

}  // namespace

// For state 35, year 2023, a 14-digit CNPJ, model 55, series 1 and numbers 10 to 12, the parts are
// "35", "23", the CNPJ, "55", "001", "000000010" and "000000012": 41 digits behind "ID".
void TinutNFe::CalcularID() {
    // Punctuation goes first, since the CPF test below counts characters.
    std::string Documento = SomenteDigitos(CNPJ);
    // A CPF stands zero-filled to fourteen digits in the Id.
    if (cUF == LInut::UFComCPF && Documento.size() == DigitosCPF) Documento = "000" + Documento;
    // The year's last two digits whether it is given with four or two: 2023 and 23 both give "23".
    ID = "ID" + InteiroFixoDigitos(cUF, 2) + InteiroFixoDigitos(ano, 4).substr(2) + Documento +
         InteiroFixoDigitos(modelo, 2) + InteiroFixoDigitos(serie, 3) + InteiroFixoDigitos(nNFIni, 9) +
         InteiroFixoDigitos(nNFFin, 9);
}

bool TinutNFe::GerarXML() {
    CalcularID();
    ReiniciarGerador(Gerador);
    AbrirMensagem(Gerador, LInut::Grupo, NAME_SPACE_NFE, Versao);
    Gerador.wGrupo(std::string(LInut::infInut.TAG) + " Id=\"" + ID + "\"", LInut::infInut.ID);
    // An 11-digit document outside state 51 is not zero-filled, so the Id has 40 characters and is
    // alerted here.
    if (ID.size() < TamanhoID) Gerador.wAlerta(LInut::IdID, "ID", "", "ID de inutilização inválido");

    Gerador.wCampo(LInut::tpAmb, TipoAmbienteToStr(tpAmb));
    Gerador.wCampo(LInut::xServ, LInut::Servico);
    Gerador.wCampo(LInut::cUF, cUF);
    if (!CodigoUFValido(cUF)) AlertaInvalido(Gerador, LInut::cUF);
    // Changes the member itself. A second call finds 23, leaves it alone and computes the same Id.
    if (ano > AnoBase) ano -= AnoBase;
    Gerador.wCampo(LInut::ano, ano);
    GerarDocumento();
    Gerador.wCampo(LInut::mod, modelo);
    Gerador.wCampo(LInut::serie, serie);
    Gerador.wCampo(LInut::nNFIni, nNFIni);
    Gerador.wCampo(LInut::nNFFin, nNFFin);
    // Equal numbers are accepted: they stand for a range of one.
    if (nNFFin < nNFIni)
        Gerador.wAlerta(LInut::nNFFin.ID, LInut::nNFFin.TAG, LInut::nNFFin.Descricao,
                        "O numero final não pode ser menor que o inicial");
    Gerador.wCampo(LInut::xJust,
                   JustificativaFiltrada(xJust, Gerador.Opcoes.RetirarEspacos, Gerador.Opcoes.RetirarAcentos));
    Fechar(Gerador, LInut::infInut);

    signature.EscreverEm(Gerador);
    Fechar(Gerador, LInut::Grupo);
    return Gerador.ListaDeAlertas.Empty();
}

// Outside state 51 the tag is CNPJ whatever the number of digits, and the check digits are tested
// as well.
void TinutNFe::GerarDocumento() {
    const std::string Documento = SomenteDigitos(CNPJ);
    if (cUF == LInut::UFComCPF) {
        Gerador.wCampoCNPJCPF(LInut::CNPJ.ID, LInut::CPF.ID, Documento);
        return;
    }
    Gerador.wCampo(LInut::CNPJ, Documento);
    if (!CNPJValido(CNPJ)) AlertaInvalido(Gerador, LInut::CNPJ);
}

// Needs an ID from GerarXML or from a reading; with an empty one the name is just the suffix.
std::string TinutNFe::ObterNomeArquivo() const { return SomenteDigitos(ID) + "-ped-inu.xml"; }

bool TinutNFe::LerXML(const std::string& CaminhoArquivo) {
    // The file is loaded outside the try of LerXMLFromString, so its errors reach the caller.
    return LerXMLFromString(LerArquivoXMLExterno(CaminhoArquivo));
}

// The text is UTF-8 already: it is read as it was given.
bool TinutNFe::LerXMLFromString(const std::string& AXML) {
    // A failure midway returns false without undoing anything: fields filled before it keep their
    // new values.
    try {
        Leitor.Arquivo = AXML;
        PrepararRetorno(Leitor);
        LerPedido(AXML);
        // The first signature of the text, with a namespace prefix or without.
        Leitor.Grupo = Leitor.Arquivo;
        signature.Ler(Leitor);

        TRetInutNFe Retorno;
        Retorno.Leitor.Arquivo = AXML;
        const bool Lido = Retorno.LerXml();
        // An ID still empty here was neither read from the request nor held before, so the reply
        // supplies it together with the environment.
        if (ID.empty()) {
            ID = Retorno.Id;
            tpAmb = Retorno.tpAmb;
        }
        // Runs even when Lido is false, so RetInutNFe reflects this text either way.
        GuardarRetorno(Retorno);
        return Lido;
    } catch (const std::exception&) {
        return false;
    }
}

void TinutNFe::LerPedido(const std::string& AXML) {
    // The version is an attribute of the root; infInut carries none.
    const std::string VersaoRaiz =
        Leitor.rExtrai(1, LInut::Grupo).empty() ? "" : Leitor.rAtributo("versao", LInut::Grupo.TAG).ToString();
    // Without an infInut nothing is assigned, and the request's fields, XML and Versao keep what
    // they held.
    if (Leitor.rExtrai(1, LInut::infInut).empty()) return;
    XML = AXML;
    ID = Leitor.rAtributo("Id", LInut::infInut.TAG).ToString();
    Versao = VersaoRaiz;
    LerCampos(Leitor, *this, CamposAntes);
    CNPJ = LerDocumentoInutilizacao(Leitor, cUF);
    LerCampos(Leitor, *this, CamposDepois);
}

// Copies value by value, leaving the reply's own reader behind; a field added to TRetInutNFe needs
// a line here to reach the caller.
void TinutNFe::GuardarRetorno(const TRetInutNFe& Retorno) {
    RetInutNFe.Id = Retorno.Id;
    RetInutNFe.tpAmb = Retorno.tpAmb;
    RetInutNFe.verAplic = Retorno.verAplic;
    RetInutNFe.cStat = Retorno.cStat;
    RetInutNFe.xMotivo = Retorno.xMotivo;
    RetInutNFe.cUF = Retorno.cUF;
    RetInutNFe.xJust = Retorno.xJust;
    RetInutNFe.ano = Retorno.ano;
    RetInutNFe.CNPJ = Retorno.CNPJ;
    RetInutNFe.Modelo = Retorno.Modelo;
    RetInutNFe.Serie = Retorno.Serie;
    RetInutNFe.nNFIni = Retorno.nNFIni;
    RetInutNFe.nNFFin = Retorno.nNFFin;
    RetInutNFe.dhRecbto = Retorno.dhRecbto;
    RetInutNFe.nProt = Retorno.nProt;
}

}  // namespace nfe
