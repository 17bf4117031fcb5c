#include "fiscal/nfe/pcnRetEnvEventoNFe.h"

#include <exception>

#include "fiscal/dfe/MensagensDFe.h"
#include "fiscal/nfe/pcnEventoNFeCampos.h"
#include "fiscal/xml/LeitorLayout.h"
#include "fiscal/xml/XmlDeclaracao.h"
#include "platform/rtl/Decimal.h"

namespace nfe {

namespace {

namespace L = layout::evento;
using namespace leitura;

template <class G, auto Membro, auto StrTo>
void Converter(G& Grupo, const std::string& Texto) {
    Grupo.*Membro = Codigo(StrTo, Texto);
}

// infEvento of the event, after its Id, cOrgao, tpAmb and the author's document.
constexpr Campo<TInfEvento> CamposEvento[] = {
    Txt(L::chNFe, &TInfEvento::chNFe),
    DtH(L::dhEvento, &TInfEvento::dhEvento),
    Cod<TInfEvento>(L::tpEvento, Converter<TInfEvento, &TInfEvento::tpEvento, StrToTpEventoNFe>),
    Int(L::nSeqEvento, &TInfEvento::nSeqEvento),
};

void GuardarCondUso(TDetEvento& Det, const std::string& Texto) { Det.SetxCondUso(Texto); }

// detEvento, every kind's fields, each the first of its tag anywhere in the group.
constexpr Campo<TDetEvento> CamposDetalhe[] = {
    Txt(L::descEvento, &TDetEvento::descEvento),
    Txt(L::cce::xCorrecao, &TDetEvento::xCorrecao),
    Cod<TDetEvento>(L::cce::xCondUso, GuardarCondUso),
    Txt(L::canc::nProt, &TDetEvento::nProt),
    Txt(L::canc::xJust, &TDetEvento::xJust),
    Int(L::autor::cOrgaoAutor, &TDetEvento::cOrgaoAutor),
    Cod<TDetEvento>(L::autor::tpAutor, Converter<TDetEvento, &TDetEvento::tpAutor, StrToTipoAutor>),
    Txt(L::autor::verAplic, &TDetEvento::verAplic),
    DtH(L::epec::dhEmi, &TDetEvento::dhEmi),
    Cod<TDetEvento>(L::epec::tpNF, Converter<TDetEvento, &TDetEvento::tpNF, StrToTipoNFe>),
    Txt(L::epec::IE, &TDetEvento::IE),
    DtH(L::entrega::dhEntrega, &TDetEvento::dhEntrega),
    Txt(L::entrega::nDoc, &TDetEvento::nDoc),
    Txt(L::entrega::xNome, &TDetEvento::xNome),
    Dbl(L::entrega::latGPS, &TDetEvento::latGPS),
    Dbl(L::entrega::longGPS, &TDetEvento::longGPS),
    Txt(L::entrega::hashComprovante, &TDetEvento::hashComprovante),
    DtH(L::entrega::dhHashComprovante, &TDetEvento::dhHashComprovante),
    Txt(L::entrega::nProtEvento, &TDetEvento::nProtEvento),
    Cod<TDetEvento>(L::ator::tpAutorizacao, Converter<TDetEvento, &TDetEvento::tpAutorizacao, StrToAutorizacao>),
    // An NF-e's EPEC holds its values inside dest, an NFC-e's directly in detEvento: the first anywhere.
    Moe(L::epec::vNF, &TDetEvento::vNF),
    Moe(L::epec::vICMS, &TDetEvento::vICMS),
    Moe(L::epec::vST, &TDetEvento::vST),
};

constexpr Campo<TDestinatario> CamposDestinatario[] = {
    Txt(L::epec::UF, &TDestinatario::UF),
    Doc(&TDestinatario::CNPJCPF),
    Txt(L::epec::idEstrangeiro, &TDestinatario::idEstrangeiro),
    Txt(L::epec::IEDest, &TDestinatario::IE),
};

// infEvento of one result, after its Id.
constexpr Campo<TRetInfEvento> CamposResultado[] = {
    Cod<TRetInfEvento>(L::tpAmb, Converter<TRetInfEvento, &TRetInfEvento::tpAmb, StrToTipoAmbiente>),
    Txt(L::ret::verAplic, &TRetInfEvento::verAplic),
    Int(L::cOrgao, &TRetInfEvento::cOrgao),
    Int(L::ret::cStat, &TRetInfEvento::cStat),
    Txt(L::ret::xMotivo, &TRetInfEvento::xMotivo),
    Txt(L::chNFe, &TRetInfEvento::chNFe),
    Cod<TRetInfEvento>(L::tpEvento, Converter<TRetInfEvento, &TRetInfEvento::tpEvento, StrToTpEventoNFe>),
    Txt(L::ret::xEvento, &TRetInfEvento::xEvento),
    Int(L::nSeqEvento, &TRetInfEvento::nSeqEvento),
    Txt(L::ret::CNPJDest, &TRetInfEvento::CNPJDest),
    Txt(L::ret::emailDest, &TRetInfEvento::emailDest),
    Int(L::ret::cOrgaoAutor, &TRetInfEvento::cOrgaoAutor),
    DtH(L::ret::dhRegEvento, &TRetInfEvento::dhRegEvento),
    Txt(L::ret::nProt, &TRetInfEvento::nProt),
};

}  // namespace

bool TRetEventoNFe::LerXml() {
    ErroLeitura.clear();
    try {
        PrepararRetorno(Leitor);
        const bool Evento = !Leitor.rExtrai(1, L::evento).empty();
        if (Evento) LerEvento();
        for (const TGrupoLayout* Grupo : {&L::ret::retEnvEvento, &L::ret::retEvento}) {
            if (Leitor.rExtrai(1, *Grupo).empty()) continue;
            LerRetorno(Grupo->TAG);
            return true;
        }
        return Evento;
    } catch (const std::exception& E) {
        ErroLeitura = E.what();
        return false;
    }
}

void TRetEventoNFe::LerEvento() {
    Leitor.Fusos.Limpar();
    if (!Leitor.rExtrai(2, L::infEvento).empty()) {
        InfEvento.id = Leitor.rAtributo("Id", L::infEvento.TAG).ToString();
        InfEvento.SetcOrgao(Inteiro(Leitor, L::cOrgao));
        InfEvento.tpAmb = Codigo(StrToTipoAmbiente, Texto(Leitor, L::tpAmb));
        LerDocumentoAutor();
        LerCampos(Leitor, InfEvento, CamposEvento);
        // "1.00" is kept as the number's shortest text, "1".
        InfEvento.versaoEvento = DecimalParaTexto(Leitor.rCampo(tcDe2, L::verEvento.TAG).ToDouble());
        if (!Leitor.rExtrai(3, L::detEvento).empty()) LerDetalhe();
        InfEvento.Fusos = Leitor.Fusos;
    }
    // The event's own signature, with a namespace prefix or without.
    Leitor.Grupo = Leitor.Nivel[1];
    signature.Ler(Leitor);
}

// The author's document is the one before detEvento: the recipient of an EPEC has a CNPJ of its own further down,
// which must not pass for the author when the author has a CPF.
void TRetEventoNFe::LerDocumentoAutor() {
    const std::string Grupo = Leitor.Grupo;
    Leitor.Grupo = Grupo.substr(0, Grupo.find("<" + std::string(L::detEvento.TAG)));
    InfEvento.CNPJ = Leitor.rCampoCNPJCPF();
    Leitor.Grupo = Grupo;
}

void TRetEventoNFe::LerDetalhe() {
    TDetEvento& Det = InfEvento.detEvento;
    LerCampos(Leitor, Det, CamposDetalhe);

    const std::string Detalhe = Leitor.Nivel[3];
    if (!Leitor.rExtrai(4, L::epec::dest).empty()) LerCampos(Leitor, Det.dest, CamposDestinatario);
    for (const std::string& Parte : GruposRepetidos(Detalhe, L::ator::autXML.Grupo.TAG)) {
        Leitor.Grupo = Parte;
        Det.autXML.New().CNPJCPF = Leitor.rCampoCNPJCPF();
    }
}

void TRetEventoNFe::LerRetorno(const std::string& Grupo) {
    versao = Leitor.rAtributo("versao", Grupo).ToString();
    idLote = Leitor.rCampo(L::idLote).ToInt64();
    tpAmb = Codigo(StrToTipoAmbiente, Texto(Leitor, L::tpAmb));
    verAplic = Texto(Leitor, L::ret::verAplic);
    cOrgao = Inteiro(Leitor, L::cOrgao);
    cStat = Inteiro(Leitor, L::ret::cStat);
    xMotivo = Texto(Leitor, L::ret::xMotivo);

    for (const std::string& Resultado : GruposRepetidos(Leitor.Nivel[1], L::infEvento.TAG)) {
        Leitor.Grupo = Resultado;
        TRetInfEvento& Ret = retEvento.New().RetInfEvento;
        Ret.XML = GarantirXMLUTF8(Resultado);
        Ret.Id = Leitor.rAtributo("Id", L::infEvento.TAG).ToString();
        LerCampos(Leitor, Ret, CamposResultado);
        if (Ret.CNPJDest.empty()) Ret.CNPJDest = Texto(Leitor, L::ret::CPFDest);
        for (const std::string& Pendente : GruposRepetidos(Resultado, L::ret::chNFePend.TAG)) {
            Leitor.Grupo = Pendente;
            Ret.chNFePend.New().ChavePend = Texto(Leitor, L::ret::chNFePend);
        }
    }
}

}  // namespace nfe
