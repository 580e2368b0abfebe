#!/usr/bin/perl
# Prints a dBASE table as an independent reader sees it:
#   FIELDS name:type:width:decimals|...
#   COUNT n
#   REC deleted|value|value|...   (one line per stored record; texts without
#                                  trailing blanks, <undef> for empty values)
use strict;
use warnings;
use XBase;

my $table = XBase->new(name => $ARGV[0]) or die XBase->errstr;
my @names = $table->field_names;
my @types = $table->field_types;
my @lengths = $table->field_lengths;
my @decimals = $table->field_decimals;
print "FIELDS ", join("|", map { "$names[$_]:$types[$_]:$lengths[$_]:$decimals[$_]" } 0 .. $#names), "\n";
print "COUNT ", $table->last_record + 1, "\n";
for my $i (0 .. $table->last_record) {
    my @record = $table->get_record($i);
    my $deleted = shift @record;
    my @values = map { defined $_ ? do { (my $v = $_) =~ s/\s+$//; $v } : "<undef>" } @record;
    print "REC ", ($deleted ? 1 : 0), "|", join("|", @values), "\n";
}
$table->close;
