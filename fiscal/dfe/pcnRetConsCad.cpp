/*
 * Reads a registry reply into the object's fields and one InfCad item per infCad group. LerXML
 * cuts the infCons group, reads the fields of the reply itself, then points the same reader at
 * each record in turn. Exceptions end in ErroLeitura and a false result.
 */
#include "fiscal/dfe/pcnRetConsCad.h"

#include <exception>

#include "fiscal/dfe/MensagensDFe.h"
#include "platform/rtl/TextUtil.h"

namespace {

// The registry drops leading zeros of some numbers; they are put back up to the number's size.
std::string ComZeros(TLeitor& Leitor, const std::string& Tag, size_t Tamanho) {
    // An absent number stays empty instead of becoming a row of zeros. A 13-digit CNPJ gains one
    // zero to reach 14.
    const std::string numero = Trim(LerTexto(Leitor, Tag));
    return numero.empty() ? numero : PadLeft(numero, Tamanho);
}

}  // namespace

bool TRetConsCad::LerXML() {
    ErroLeitura.clear();
    try {
        PrepararRetorno(Leitor);
        Leitor.Grupo = Leitor.Arquivo;
        // Read while Grupo is still the whole reply, before the cut to infCons, so versao is set
        // even when that group is missing.
        versao = Leitor.rAtributo("versao").ToString();
        if (Leitor.rExtrai(1, "infCons").empty()) return false;

        CNPJ = ComZeros(Leitor, "CNPJ", 14);
        CPF = ComZeros(Leitor, "CPF", 11);
        verAplic = LerTexto(Leitor, "verAplic");
        cStat = LerInteiro(Leitor, "cStat");
        xMotivo = LerTexto(Leitor, "xMotivo");
        UF = LerTexto(Leitor, "UF");
        IE = LerTexto(Leitor, "IE");
        dhCons = LerData(Leitor, tcDatHor, "dhCons");
        cUF = LerInteiro(Leitor, "cUF");

        InfCad.Clear();
        // The list is made once from the infCons group, so replacing Grupo inside the loop does
        // not disturb it.
        for (const std::string& infCad : GruposRepetidos(Leitor.Grupo, "infCad")) {
            // The record was not cut by rExtrai, so both the level and Grupo are set by hand to
            // confine the field reads to it.
            Leitor.Nivel.Definir(2, infCad);
            Leitor.Grupo = infCad;
            // The reply's own CNPJ and CPF end up holding those of the last record.
            CNPJ = ComZeros(Leitor, "CNPJ", 14);
            CPF = ComZeros(Leitor, "CPF", 11);
            // The item is added after the two numbers are read. A later field that fails leaves it
            // in the list, partly filled.
            TInfCadCollectionItem& item = InfCad.New();
            item.CNPJ = CNPJ;
            item.CPF = CPF;
            item.IE = LerTexto(Leitor, "IE");
            item.UF = LerTexto(Leitor, "UF");
            item.cSit = LerInteiro(Leitor, "cSit");
            item.indCredNFe = LerInteiro(Leitor, "indCredNFe");
            item.indCredCTe = LerInteiro(Leitor, "indCredCTe");
            item.xNome = LerTexto(Leitor, "xNome");
            item.xFant = LerTexto(Leitor, "xFant");
            item.xRegApur = LerTexto(Leitor, "xRegApur");
            item.CNAE = LerInteiro(Leitor, "CNAE");
            item.dIniAtiv = LerData(Leitor, tcDat, "dIniAtiv");
            item.dUltSit = LerData(Leitor, tcDat, "dUltSit");
            item.dBaixa = LerData(Leitor, tcDat, "dBaixa");
            item.IEUnica = LerTexto(Leitor, "IEUnica");
            item.IEAtual = LerTexto(Leitor, "IEAtual");
            item.xLgr = LerTexto(Leitor, "xLgr");
            item.nro = LerTexto(Leitor, "nro");
            item.xCpl = LerTexto(Leitor, "xCpl");
            item.xBairro = LerTexto(Leitor, "xBairro");
            item.cMun = LerInteiro(Leitor, "cMun");
            item.xMun = LerTexto(Leitor, "xMun");
            item.CEP = LerInteiro(Leitor, "CEP");
        }
        // Because of this, one item does not prove that the registry returned a record.
        if (InfCad.Empty()) InfCad.New();
        return true;
    } catch (const std::exception& E) {
        ErroLeitura = E.what();
        return false;
    }
}
