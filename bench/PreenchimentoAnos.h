#pragma once

#include <string>
#include <vector>

#include <QDate>
#include <QVariant>

class TConexaoBanco;

// The fill of a carrier's company database after years of CT-e, in set-based SQL, from rows the program itself wrote
// in a template company: its CT-e (the record, its two NF-e lines, its A PRAZO movement and two instalments) and a
// manifest that took it (the manifest and its document, vehicle, loading and unloading rows).

// Where the template's rows are: the database and the keys of its CT-e record and manifest.
struct TModeloAnos {
    std::string Banco;
    QVariant Registro;   // notassai.INDEX
    QVariant Manifesto;  // mdfe.id
};

// The senders' and recipients' names: a surname of a list of forty and a word of a list of twenty-five, so that a part
// of a name finds one CT-e in forty at every size. NomeBuscado is one of the surnames.
inline constexpr const char* NomeBuscado = "QUEIROZ";

// The CT-e of a day: the last days hold as many at every size.
inline constexpr int CtePorDia = 100;

// Fills the company database Destino, reached on Conexao as the template's database is, with Registros CT-e of the
// company numbered from 1 in series 1, CtePorDia a day up to the day before Hoje, each a copy of the template's CT-e
// with its own number, dates, access key, protocol, names, NF-e keys and numbers, movement and instalments due 30 and
// 60 days after issue: every instalment received but those of the last three days. All but the last 20 CT-e were taken
// into a manifest, one for every 20, authorized, with its document rows (mdfe_nfs, mdfe_ctes), each CT-e and its
// first NF-e line marked as the pick marks them. Three ranges of two numbers voided in homologation lie between the
// numbers. Destino holds no CT-e, finance or manifest before. Raises EBancoDados on the server's refusal.
void PreencherAnos(TConexaoBanco& Conexao, const std::string& Destino, const TModeloAnos& Modelo, int Registros,
                   const QDate& Hoje);

// The columns of the table Tabela of the database Banco that an INSERT writes: all but the auto-increment and
// generated ones, in the table's order.
std::vector<std::string> ColunasGravaveis(TConexaoBanco& Conexao, const std::string& Banco, const std::string& Tabela);
