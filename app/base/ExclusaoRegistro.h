#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/db/LinhaExcluida.h"
#include "platform/rtl/Excecoes.h"

class TDataSet;

// The record a window shows, as the clerk knows it: "O CTE 10", "A TRANSPORTADORA TRANSPORTES SERRA LTDA".
using TRegistroMostrado = TNomeRegistro;

// The record a delete or a save was meant for, or the one it belongs to, is no longer stored; the window shows the
// rows the server holds.
class ERegistroExcluido : public EROZuException {
public:
    using EROZuException::EROZuException;
};

// A delete refused by the state of the record as the server holds it, read under the delete's lock (sent to the
// authority, ...): nothing is deleted and the window keeps the rows it showed.
class EExclusaoRecusada : public EROZuException {
public:
    using EROZuException::EROZuException;
};

// A write refused by the state of the record it belongs to, as the server holds it under the write's lock (a
// manifest the authority authorized, ...): nothing is written, and since what was typed can never be stored, the
// window drops it and reads the rows again.
class EGravacaoRecusada : public EROZuException {
public:
    using EROZuException::EROZuException;
};

// Deletes the record Registro stands on, in one transaction on its connection, through Passos (which delete it and what
// goes with it, in Registro and in the datasets Vizinhos). Inside the transaction, before Passos, the rows a failed
// run left not read again are read (TDataSet::RelerSeNaoRelido) and the record is locked by its key
// (TDataSet::TravarAtual): when it is no longer there, nothing is deleted and ERegistroExcluido names it (perhaps
// deleted by the operation before, whose outcome was not known, or at another station), Registro standing on the
// server's rows; it never falls on another record. Passos may refuse with EExclusaoRecusada, which goes on as it is,
// rolled back. When Passos or the COMMIT fail, the rows go back to what they
// were before the delete and are read again, Registro staying on the record while it is stored; a COMMIT of unknown
// outcome goes on saying which the server holds. When they cannot be read (the server out of reach), the window
// keeps showing the record, marked as not read again, and the failure says so. A save of a row being edited that
// finds it gone raises its own refusal (ELinhaExcluida), the dataset already off that row.
void ExcluirRegistro(TDataSet& Registro, const TRegistroMostrado& Mostrado, const std::vector<TDataSet*>& Vizinhos,
                     const std::function<void()>& Passos);

// "O CTE 10 FOI EXCLUÍDO NO SERVIDOR, TALVEZ PELA OPERAÇÃO ANTERIOR, QUE FICOU SEM RESPOSTA. ..."
std::string TextoRegistroExcluido(const TRegistroMostrado& Mostrado, bool NaoRelido);

// Runs Passo, a clerk's write or move on DataSets; when it is refused because its record is gone (ERegistroExcluido)
// or by the state of the record it belongs to (EGravacaoRecusada), what DataSets and their masters hold being typed is
// dropped and they are read again (the masters first) before the refusal goes on, so that the window leaves what it
// cannot store and the next click acts on what the server holds.
void LerDeNovoSeExcluido(const std::vector<TDataSet*>& DataSets, const std::function<void()>& Passo);
// What DataSets and their masters hold being typed dropped, and their rows read again (the masters first); a reading
// that fails leaves that dataset as it is.
void DescartarELerDeNovo(const std::vector<TDataSet*>& DataSets);
