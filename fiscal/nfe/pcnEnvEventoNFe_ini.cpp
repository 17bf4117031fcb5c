// A batch from the INI exchange form: [CCE] and [EVENTO] with idLote, one [EVENTOnnn] per event, [DEST] with the
// recipient of every EPEC, and [autXMLnn] with the parties of every interested-party event. A list ends at the
// first number whose marker key is missing, empty or "FIM".

#include "fiscal/nfe/pcnEnvEventoNFe.h"
#include "fiscal/xml/pcnGruposComunsIni.h"
#include "platform/ini/IniFiles.h"
#include "platform/ini/IniTexto.h"
#include "platform/ini/IniValores.h"
#include "platform/rtl/Decimal.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/TextUtil.h"

namespace nfe {

namespace {

std::string Secao(const std::string& Nome, int Numero, size_t Digitos) {
    return Nome + PadLeft(std::to_string(Numero), Digitos);
}

// Reading of one section, with the value forms of the exchange format.
class TSecaoIni {
public:
    TSecaoIni(const TMemIniFile& Ini, std::string Nome) : FIni(Ini), FNome(std::move(Nome)) {}

    std::string Texto(const std::string& Chave, const std::string& Padrao = "") const {
        return FIni.ReadString(FNome, Chave, Padrao);
    }
    // Padrao for a missing key or a value that is no whole number; one outside Faixa raises EConvertError.
    int32_t Inteiro(const std::string& Chave, TFaixaInteira Faixa, int32_t Padrao = 0) const {
        return LerInteiroIni(FIni, FNome, Chave, Padrao, Faixa);
    }
    // "." and "," alike as decimal mark; 0 for an empty text or one that is no number.
    double Decimal(const std::string& Chave) const { return TextoParaDecimalDef(Texto(Chave), 0); }
    Currency Moeda(const std::string& Chave) const { return ArredondarDecimal(Decimal(Chave), 4); }
    // An empty text or "0" is no date; one that cannot be read raises EConvertError.
    TDateTime DataHora(const std::string& Chave) const { return TextoParaDataHora(Texto(Chave)); }
    template <class Conversao>
    auto Codigo(Conversao StrTo, const std::string& Chave, const std::string& Padrao) const {
        bool ok = false;
        return StrTo(ok, Texto(Chave, Padrao));
    }

private:
    const TMemIniFile& FIni;
    std::string FNome;
};

void LerBlocoAutor(const TSecaoIni& Sec, TDetEvento& Det) {
    Det.cOrgaoAutor = Sec.Inteiro("cOrgaoAutor", FaixaCodigoOrgao);
    Det.tpAutor = Sec.Codigo(StrToTipoAutor, "tpAutor", "1");
    Det.verAplic = Sec.Texto("verAplic", "1.0");
}

void LerEPEC(const TMemIniFile& Ini, const TSecaoIni& Sec, TDetEvento& Det) {
    LerBlocoAutor(Sec, Det);
    Det.dhEmi = Sec.DataHora("dhEmi");
    Det.tpNF = Sec.Codigo(StrToTipoNFe, "tpNF", "1");
    Det.IE = Sec.Texto("IE");
    const TSecaoIni Dest(Ini, "DEST");
    Det.dest.UF = Dest.Texto("DestUF");
    Det.dest.CNPJCPF = Dest.Texto("DestCNPJCPF");
    Det.dest.IE = Dest.Texto("DestIE");
    Det.vNF = Sec.Moeda("vNF");
    Det.vICMS = Sec.Moeda("vICMS");
    Det.vST = Sec.Moeda("vST");
}

void LerDemais(const TSecaoIni& Sec, TDetEvento& Det) {
    Det.xCorrecao = Sec.Texto("xCorrecao");
    Det.SetxCondUso(Sec.Texto("xCondUso"));
    Det.nProt = Sec.Texto("nProt");
    Det.xJust = Sec.Texto("xJust");
    Det.cOrgaoAutor = Sec.Inteiro("cOrgaoAutor", FaixaCodigoOrgao);
    Det.verAplic = Sec.Texto("verAplic", "1.0");
    Det.chNFeRef = Sec.Texto("chNFeRef");
    Det.nProtEvento = Sec.Texto("nProtEvento");
}

void LerComprEntrega(const TSecaoIni& Sec, TDetEvento& Det) {
    LerBlocoAutor(Sec, Det);
    Det.dhEntrega = Sec.DataHora("dhEntrega");
    Det.nDoc = Sec.Texto("nDoc");
    Det.xNome = Sec.Texto("xNome");
    Det.latGPS = Sec.Decimal("latGPS");
    Det.longGPS = Sec.Decimal("longGPS");
    Det.hashComprovante = Sec.Texto("hashComprovante");
    Det.dhHashComprovante = Sec.DataHora("dhHashComprovante");
}

// The parties of [autXML01], [autXML02], ...: only their digits, up to the first section without any.
void LerAutXML(const TMemIniFile& Ini, TDetEvento& Det) {
    for (int i = 1;; ++i) {
        const std::string Digitos = SomenteDigitos(Ini.ReadString(Secao("autXML", i, 2), "CNPJCPF", "FIM"));
        if (Digitos.empty()) break;
        Det.autXML.New().CNPJCPF = Digitos;
    }
}

void LerDetalhe(const TMemIniFile& Ini, const TSecaoIni& Sec, TpcnTpEvento Tipo, TDetEvento& Det) {
    if (Tipo == teEPECNFe) {
        LerEPEC(Ini, Sec, Det);
        return;
    }
    LerDemais(Sec, Det);
    switch (Tipo) {
        case teComprEntregaNFe:
            LerComprEntrega(Sec, Det);
            break;
        case teCancComprEntregaNFe:
            LerBlocoAutor(Sec, Det);
            break;
        case teAtorInteressadoNFe:
            LerBlocoAutor(Sec, Det);
            Det.tpAutorizacao = Sec.Codigo(StrToAutorizacao, "tpAutorizacao", "0");
            LerAutXML(Ini, Det);
            break;
        default:
            break;
    }
}

}  // namespace

bool TEventoNFe::LerFromIni(const std::string& AIniString, bool CCe) {
    Evento.Clear();
    TStringList Linhas;
    CarregarIniDeTextoOuArquivo(AIniString, Linhas);
    TMemIniFile Ini;
    Ini.SetText(Linhas.Text());

    idLote = LerInt64Ini(Ini, InteiroEscritoIni(Ini, "EVENTO", "idLote") ? "EVENTO" : "CCE", "idLote");
    for (int i = 1;; ++i) {
        const TSecaoIni Sec(Ini, Secao("EVENTO", i, 3));
        const std::string chNFe = Sec.Texto("chNFe", "FIM");
        if (chNFe.empty() || chNFe == "FIM") break;

        TInfEvento& Ev = Evento.New().InfEvento;
        Ev.chNFe = chNFe;
        Ev.SetcOrgao(Sec.Inteiro("cOrgao", FaixaCodigoOrgao));
        Ev.CNPJ = Sec.Texto("CNPJ");
        Ev.dhEvento = Sec.DataHora("dhEvento");
        Ev.tpEvento = CCe ? teCCe : Sec.Codigo(StrToTpEventoNFe, "tpEvento", "");
        Ev.nSeqEvento = Sec.Inteiro("nSeqEvento", FaixaSequenciaEvento, 1);
        Ev.versaoEvento = Sec.Texto("versaoEvento", "1.00");
        LerDetalhe(Ini, Sec, Ev.tpEvento, Ev.detEvento);
    }
    return true;
}

}  // namespace nfe
