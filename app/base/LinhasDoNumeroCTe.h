#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include <QVariant>

class TConexaoBanco;
class TDataSet;

// A CT-e number that another record holds too (a database kept from before the one-number rule): the NF-e lines hang
// on the number alone, so every record of it shows them all. A change of number or a delete of one of those records
// takes along only the lines the clerk ticks as its own, asked before the transaction and checked again under its lock;
// the NF-e of an authorized record's document stay with it, and so are never offered: that document is the one this
// station keeps ("<key>-cte.xml"), and while it keeps none of an authorized record of the number, nothing is asked and
// the change is refused, since nothing then tells which lines are that record's.

// An NF-e line of the number, as offered.
struct TLinhaDoNumero {
    QVariant Item;  // itensnota's key
    std::string Chave;
    double Valor = 0;
};

// What the clerk answered for a record of a number others hold.
struct TLinhasDoRegistro {
    std::string Numero;                    // the number the lines hang on, as the record stores it
    std::vector<qlonglong> Outros;         // the keys of the other records holding it when asked
    std::vector<std::string> Autorizados;  // of those authorized, the key, access key and protocol read
    std::set<std::string> DoAutorizado;    // the NF-e keys their documents carry: never offered nor taken
    std::vector<TLinhaDoNumero> Marcadas;
};

// Before the transaction of a change of number to Novo (empty: a delete) of the stored record current in Nota: when
// another record holds the number the record stores, the question naming them (number, series, key, state), each of
// the number's lines whose NF-e no authorized record's document carries (NFeDoCTeAutorizado, kept in the company's
// CT-e folder PastaCTe) offered by its key and value, none ticked. Nothing asked (nullopt) while no other record holds
// it. A cancelled box raises EAbort, and an authorized record of the number whose document this station does not
// keep raises EROZuException naming it and the file to bring: nothing is stored nor deleted, what was typed kept.
// Raises EBancoDados.
std::optional<TLinhasDoRegistro> PerguntarLinhasDoRegistro(TDataSet& Nota, const std::string& Novo,
                                                           const std::string& PastaCTe);

// Inside the transaction, the record Registro's row locked, for a change of number or a delete of the record that
// stores Numero: the keys of the lines that go with it, decided from what the server holds. Nothing (every line of the
// number) while no other record holds it and nothing was asked; the lines ticked (Escolha), each locked, when the other
// records are those of the question. Refused (EROZuException starting with Recusa, nothing written) when the records
// holding the number or their authorizations changed since the question, or a line ticked is gone, no longer under
// the number or now carries an NF-e of an authorized record's document, naming it;
// Acao is the click that asks again ("GRAVAR"). Raises EBancoDados.
std::optional<std::vector<QVariant>> LinhasQueSeguem(TConexaoBanco& Conexao, const QVariant& Registro,
                                                     const std::string& Numero,
                                                     const std::optional<TLinhasDoRegistro>& Escolha,
                                                     const std::string& Recusa, const std::string& Acao);
