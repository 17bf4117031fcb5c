#pragma once

#include <optional>
#include <string>
#include <vector>

#include <QVariant>

class TConexaoBanco;
class TDataSet;

// A CT-e number that another record holds too (a database kept from before the one-number rule): the NF-e lines hang
// on the number alone, so every record of it shows them all. A change of number or a delete of one of those records
// takes along only the lines the clerk ticks as its own, asked before the transaction and checked again under its lock;
// the lines of an authorized record's document stay with it, and so are never offered.

// An NF-e line of the number, as offered.
struct TLinhaDoNumero {
    QVariant Item;  // itensnota's key
    std::string Chave;
    double Valor = 0;
};

// What the clerk answered for a record of a number others hold.
struct TLinhasDoRegistro {
    std::string Numero;             // the number the lines hang on, as the record stores it
    std::vector<qlonglong> Outros;  // the keys of the other records holding it when asked
    std::vector<TLinhaDoNumero> Marcadas;
};

// Before the transaction of a change of number to Novo (empty: a delete) of the stored record current in Nota: when
// another record holds the number the record stores, the question naming them (number, series, key, state), each of
// the number's lines not in an authorized record's document offered by its key and value, none ticked. Nothing asked
// (nullopt) while no other record holds it. A cancelled box raises EAbort: nothing is stored nor deleted, what was
// typed kept. Raises EBancoDados.
std::optional<TLinhasDoRegistro> PerguntarLinhasDoRegistro(TDataSet& Nota, const std::string& Novo);

// Inside the transaction, the record Registro's row locked, for a change of number or a delete of the record that
// stores Numero: the keys of the lines that go with it, decided from what the server holds. Nothing (every line of the
// number) while no other record holds it and nothing was asked; the lines ticked (Escolha), each locked, when the other
// records are those of the question. Refused (EROZuException starting with Recusa, nothing written) when the records
// holding the number changed since the question, or a line ticked is gone or no longer under the number, naming it;
// Acao is the click that asks again ("GRAVAR"). Raises EBancoDados.
std::optional<std::vector<QVariant>> LinhasQueSeguem(TConexaoBanco& Conexao, const QVariant& Registro,
                                                     const std::string& Numero,
                                                     const std::optional<TLinhasDoRegistro>& Escolha,
                                                     const std::string& Recusa, const std::string& Acao);
