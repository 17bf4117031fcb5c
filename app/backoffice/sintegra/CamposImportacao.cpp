/*
 * Holds the conversions and the notassai lookups that an XML import uses before it stores a
 * document. MesmoNumero finds rows by number alone so that the caller can judge each one, whereas
 * JaImportado also compares issuer and day to recognise the same document.
 */
#include "app/backoffice/sintegra/CamposImportacao.h"

#include <QString>

#include "app/base/RotinasGerais.h"
#include "app/base/TextoQt.h"
#include "platform/db/ConexaoBanco.h"

QDate DiaDe(TDateTime Momento) {
    int ano, mes, dia;
    DecodeDate(Momento, ano, mes, dia);
    return QDate(ano, mes, dia);
}

std::string TextoLimpo(const std::string& Texto) { return TiraAcentos(TrocaCaractere(Texto, "|", ".")); }

std::string TMesmoNumero::Conflito() const {
    const std::string tipo = CTeProprio() ? "O CT-e da empresa" : "O registro";
    return tipo + " " + NotaFiscal + " de " + Emissao.toString("dd/MM/yyyy").toStdString() + " (modelo " + OP4 +
           ") tem o mesmo número deste documento e não será alterado. Nada foi importado.";
}

std::vector<TMesmoNumero> MesmoNumero(TConexaoBanco& Conexao, const std::string& Numero) {
    std::vector<TMesmoNumero> linhas;
    const auto texto = [](const QVariant& V) { return V.toString().toStdString(); };
    // The fields are read by position below, so the order of this column list must follow the
    // members of TMesmoNumero.
    for (const auto& l : Conexao.Consultar("SELECT `INDEX`, `NotaFiscal`, `OP4`, `Entrada`, `Saida`, `DataEmissao` "
                                           "FROM `notassai` WHERE `NotaFiscal` = ?",
                                           {Q(Numero)}))
        linhas.push_back({l[0], texto(l[1]), texto(l[2]), texto(l[3]), texto(l[4]), l[5].toDate()});
    return linhas;
}

// DiaDe drops the time of day, so a document issued at 14:30 still matches the stored date.
bool JaImportado(TConexaoBanco& Conexao, const std::string& Numero, const std::string& Nome, TDateTime Emissao) {
    return !Conexao
                .Consultar(
                    "SELECT 1 FROM `notassai` WHERE `NotaFiscal` = ? AND `RazaoSocial` = ? AND "
                    "`DataEmissao` = ? LIMIT 1",
                    {Q(Numero), Q(Nome), DiaDe(Emissao)})
                .empty();
}

// Number 123 becomes "123-SAI". Lines are tied to their note by number, so both tables must
// receive the same new text; the note itself is picked by INDEX.
void RenomearSaida(TConexaoBanco& Conexao, const TMesmoNumero& Registro) {
    const QString novo = Q(Registro.NotaFiscal + "-SAI");
    Conexao.Executar("UPDATE `itensnota` SET `NumNota` = ? WHERE `NumNota` = ?", {novo, Q(Registro.NotaFiscal)});
    Conexao.Executar("UPDATE `notassai` SET `NotaFiscal` = ? WHERE `INDEX` = ?", {novo, Registro.Indice});
}
